/*
 * Builds the car list and moves the current car through it. currentCar points into the cars
 * vector, so the vector must not grow or be reordered after Init, and a new Init makes all earlier
 * Car pointers invalid.
 */
#include "savedstate/CarManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "savedstate/GameData.h"

CarManager* CarManager::Instance = nullptr;

CarManager::CarManager(int num) {
    Instance = this;
    Init(num);
}

CarManager::~CarManager() {
    // Clears the pointer only if a newer manager has not already replaced it.
    if (Instance == this)
        Instance = nullptr;
}

void CarManager::Init(int num) {
    if (num > GameData::kCars) {
        engine::Log::Error("CarManager: the scene offers " + std::to_string(num) +
                           " car models but the catalogue has " + std::to_string(GameData::kCars) +
                           "; the extra models are ignored");
        num = GameData::kCars;
    }
    cars.clear();
    // A negative count would become a huge size_t, so it is raised to 0; the list is then empty
    // and currentCar null.
    cars.reserve(static_cast<size_t>(std::max(num, 0)));
    for (int id = 0; id < num; ++id)
        cars.emplace_back(id);
    currentCar = cars.empty() ? nullptr : &cars.front();
    if (currentCar) {
        currentCar->Locked(false);
        currentColor = currentCar->color;
    }
}

Car* CarManager::GetNextCar() {
    if (cars.empty())
        return nullptr;
    if (!currentCar) {
        currentCar = &cars.front();
        return currentCar;
    }
    size_t index = static_cast<size_t>(currentCar - cars.data());
    currentCar = &cars[(index + 1) % cars.size()];
    return currentCar;
}

Car* CarManager::GetPreCar() {
    if (cars.empty())
        return nullptr;
    if (!currentCar) {
        currentCar = &cars.front();
        return currentCar;
    }
    size_t index = static_cast<size_t>(currentCar - cars.data());
    // The size is added before subtracting because the index is unsigned: from car 0 of 11, (0 +
    // 11 - 1) % 11 gives car 10.
    currentCar = &cars[(index + cars.size() - 1) % cars.size()];
    return currentCar;
}
