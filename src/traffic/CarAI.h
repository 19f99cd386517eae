#pragma once
// A traffic car. It moves itself every physics step along its own forward axis; a lane-changing
// car also slides sideways toward a target lane at a slow fixed rate. Its speed only drifts:
// two short rays along the road axis and three sensor volumes add or take speed while
// something is close. The pool re-initialises it with BeforeGetObject on every spawn.

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "traffic/Types.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

// Base of every traffic behaviour.
class AI : public engine::Component {};

class CarAI : public AI {
  public:
    static constexpr float kSlideRate = 0.25f;     // sideways units per second
    static constexpr float kLaneTolerance = 0.2f;  // a lane change ends this close to its lane
    static constexpr float kRayLength = 10.0f;
    static constexpr float kRayInterval = 0.2f;
    static constexpr float kDrift = 4.0f;           // speed gained or lost per second
    static constexpr float kPushSpeed = 15.0f;      // a car the player touches is pushed ahead
    static constexpr float kPushFade = 1.0f;        // seconds for that push to die away
    static constexpr float kHardBrake = 15.0f;      // units per second per second, at most
    static constexpr int lm = RaceLayers::RayMask;  // layers 2, 10 and 13

    AIType type = AIType::Vertical;
    Way way = Way::One;
    std::vector<float> roadWay;
    float speed = 0;
    float timer = 0;
    float restimer = 0;
    bool change = false;
    engine::Rigidbody* rig = nullptr;
    engine::GameObject* lightRed = nullptr;
    engine::GameObject* lightYellow = nullptr;
    float temp = 0;
    bool addSpeed = false;
    bool minSpeed = false;
    float t = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The body collider on the car's root (the one tagged "AI").
    engine::Collider* Body() const { return body_; }
    // How fast the car really moves along the road (world z, units per second): its own speed
    // along its heading plus any push.
    float RoadSpeed() const;

    void BeforeGetObject();
    void RedLight(bool b);
    void YellowLight();
    void MoveVertical();
    void MoveChanage();
    void RandomWay();
    void RayHit();

  private:
    void ApplyHeading();
    void FadePush(float dt);
    void KeepBehindCarAhead();
    bool SpaceBesideIsFree(float dx) const;
    engine::Collider* body_ = nullptr;
    std::size_t roadRow_ = 0;  // where the road's table held this car last (a hint)
    engine::Task Yellow();
};

// The sensors below sit on RaceLayers::Sensors, which pairs only with the car bodies' layers
// (traffic, large traffic, the player): they react to nothing but a body tagged "AI" or
// "Player", which the content puts on those layers, and no volume reacts to them (untagged
// objects on a car tagged "AI"). Sets the collision world's layer matrix to match.
void KeepSensorsToCarLayers();

// Front sensor: slows the car while traffic or the player is just ahead of it.
class AIFrontTrigger : public engine::Component {
  public:
    CarAI* carAI = nullptr;
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
};

// Speed-up sensor: speeds the car up while traffic is close behind it.
class AISpeedTtigger : public engine::Component {
  public:
    CarAI* carAI = nullptr;
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
};

// Rear sensor: the brake light shows while the player is right behind the car.
class AIBackTrigger : public engine::Component {
  public:
    CarAI* carAI = nullptr;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
