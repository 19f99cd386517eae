#include "content/GarageShowcase.h"

#include <cmath>
#include <string>

#include "content/CarModels.h"
#include "platform/core/GameObject.h"
#include "savedstate/Car.h"
#include "savedstate/CarManager.h"

namespace content {
namespace {

bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f;
}

}  // namespace

void GarageShowcase::Update() {
    CarManager* owner = CarManager::Instance;
    const Car* car = owner ? owner->currentCar : nullptr;
    if (!car)
        return;
    const int locked = car->locked ? 1 : 0;
    if (car != shown_ || locked != shownLocked_) {
        shown_ = car;
        shownLocked_ = locked;
        const CarTitle title = CarTitleOf(car->id);
        if (carName)
            carName->text(title.name);
        if (carClass)
            carClass->text(std::string(title.carClass) + (locked ? "  -  LOCKED" : "  -  OWNED"));
        for (engine::Image* face : upgradeFaces)
            if (face)
                face->color = locked ? lockedFace : availableFace;
    }
    for (size_t i = 0; i < swatches.size() && i < chosen.size(); ++i) {
        const bool on = swatches[i] && SameColour(swatches[i]->color, owner->currentColor);
        if (chosen[i] && chosen[i]->activeSelf() != on)
            chosen[i]->SetActive(on);
    }
}

}  // namespace content
