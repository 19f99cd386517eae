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
class LineCarControl;

class GamePlay : public engine::Component {
  public:
    static engine::Ref<GamePlay> Instance;

    SpawnParent* spawnParent = nullptr;
    engine::Transform* CameraFollow3 = nullptr;
    engine::Vector3 follow;
    PoliceCar* policeCar = nullptr;
    engine::Transform* roads = nullptr;
    std::vector<engine::Transform*> roadWay;

    // The world is moved back along the road by this much each time the car passes it: float
    // positions far from the origin lose the small steps cars make in a physics step (at 2e6
    // units a step of 0.3 lands on a multiple of 0.25). A power of two, so the move is exact.
    static constexpr float kRebaseDistance = 4096.0f;

    void Start() override;
    void FixedUpdate() override;

  private:
    void BringInPolice(LineCarControl& car);
    void KeepNearOrigin(LineCarControl& car);
};
