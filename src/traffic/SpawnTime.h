#pragma once
// Places the single time gate of a timed map on a random lane ahead of the player every few
// seconds, whenever the gate is not on the road. Enabled only on Timer maps.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

class SpawnTime : public engine::Component {
  public:
    float timer = 0;
    float restartime = 5;
    engine::PrefabPtr addTime;         // the time-gate template
    engine::GameObject* go = nullptr;  // the one gate instance
    std::vector<float> roadWay;        // lane x positions
    engine::Vector3 pos;

    void Awake() override;
    void Start() override;
    void Update() override;
};
