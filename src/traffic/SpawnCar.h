#pragma once
// One spawn point of the spawn row: it puts an idle car on its lane at random intervals while
// its own patch of road (its trigger volume) is free of traffic and the road is below the cap.

#include <vector>

#include "platform/core/Component.h"
#include "traffic/Types.h"

class SpawnCar : public engine::Component {
  public:
    float timer = 0;    // time since the last spawn turn
    float restime = 0;  // length of the current waiting interval
    bool can = true;    // false while a traffic car is inside the volume
    Way way = Way::One;
    std::vector<engine::GameObject*> aiList;  // traffic cars inside the volume

    void Awake() override;
    // One spawn turn; run every physics step by SpawnParent while the race runs.
    void Spawn();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
