#pragma once
// Owner of the garage's car list and of the current car (the one browsed and raced). Built
// once per process by the bootstrap; car 0 is owned and current at every start.

#include <vector>

#include "platform/math/Vector.h"
#include "savedstate/Car.h"

class CarManager {
  public:
    static CarManager* Instance;

    // `num` is the number of car models in the scene; the catalogue has room for eleven.
    explicit CarManager(int num);
    ~CarManager();
    CarManager(const CarManager&) = delete;
    CarManager& operator=(const CarManager&) = delete;

    void Init(int num);
    // Next / previous car of the list, wrapping; the first car when there is no current one.
    Car* GetNextCar();
    Car* GetPreCar();

    std::vector<Car> cars;
    Car* currentCar = nullptr;
    engine::Color currentColor;  // the paint previewed in the garage
};
