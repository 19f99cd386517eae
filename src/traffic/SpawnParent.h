#pragma once
// The row of spawn points riding 100 units ahead of the player (GameMgr moves it each step).

#include <vector>

#include "platform/core/Component.h"

class SpawnCar;

class SpawnParent : public engine::Component {
  public:
    engine::GameObject* play = nullptr;  // the player's car; set by the race set-up
    std::vector<::SpawnCar*> spawnCars;  // every spawn point below, in hierarchy order

    void Awake() override;
    // One spawn turn on every spawn point, in order.
    void SpawnCar();
};
