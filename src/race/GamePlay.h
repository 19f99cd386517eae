#pragma once
// The race set-up of a race scene: puts the chosen car on the road at this object's position,
// brings in the police car, and drives the race controller once per physics step.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

class SpawnParent;
class PoliceCar;

class GamePlay : public engine::Component {
  public:
    static engine::Ref<GamePlay> Instance;

    SpawnParent* spawnParent = nullptr;
    engine::Transform* CameraFollow3 = nullptr;
    engine::Vector3 follow;
    PoliceCar* policeCar = nullptr;
    engine::Transform* roads = nullptr;
    std::vector<engine::Transform*> roadWay;

    void Start() override;
    void FixedUpdate() override;
};
