#pragma once
// The police pursuer: joins when the player first reaches 80 km/h, then works as a rubber
// band. While behind (or less than 10 units ahead) it speeds up and seeks the lane whose road
// ahead is clearest; once it leads by more than 10 it eases back to just below the player's
// speed and drifts into the player's line. It never ends the run.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"
#include "traffic/BodyBox.h"
#include "traffic/Types.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine
class LineCarControl;
namespace traffic {
struct Body;
}  // namespace traffic

class PoliceCar : public engine::Component {
  public:
    static constexpr int lm = RaceLayers::RayMask;  // layers 2, 10 and 13
    static constexpr float kEntrySpeed = 25.0f;
    static constexpr float kRayLength = 1000.0f;
    static constexpr float kRayInterval = 0.2f;

    engine::Transform* road = nullptr;  // carrier of the lane markers
    engine::Transform* body = nullptr;
    engine::Transform* Wheel1 = nullptr;
    engine::Transform* Wheel2 = nullptr;
    float wheelRadius = 0.35f;  // the axles turn by the distance driven over this
    engine::Transform* BlueLight = nullptr;
    engine::Transform* RedLight = nullptr;
    std::vector<engine::Transform*> roadWays;  // one marker per lane, exactly four
    std::array<engine::RaycastHit, 4> hit{};
    float speed = kEntrySpeed;
    float angle = 8.0f;
    float angleSpeed = 4.0f;
    float gotoRoad = 0;
    int roadId = 0;
    float t = 0;
    engine::Quaternion target;
    LineCarControl* player = nullptr;
    float steer = 0;
    engine::AudioSource* audio = nullptr;
    float d = 10;
    float dis = 0;

    // The body collider on the car's root.
    engine::Collider* Body() const { return body_; }
    // Its body's world box as last placed (a read places it where the body is now).
    traffic::BodyBox& PlacedBody() const { return placed_; }
    // Its speed along the road (world z, units per second).
    float RoadSpeed() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    int Calu();
    void RayHit();
    void Move();

  private:
    // The axles by `distance` driven over the wheel radius, the beacons by one step's turn.
    void TurnWheelsAndBeacons(float distance);
    // `self` is the car's body where it is now (the keep-out moves come before it moves on).
    void KeepOut(const traffic::Body& self);
    void GiveWaySideways(const traffic::Body& self);
    void TakeAnotherLane(const traffic::Body& self);
    float detourX_ = 0;     // the lane taken round a body in the way
    float detourLeft_ = 0;  // seconds the detour still holds
    bool MayLeaveLane(float dx) const;
    bool MayLeaveLane(const traffic::Body& self, float dx) const;
    engine::Collider* body_ = nullptr;
    mutable traffic::BodyBox placed_;
};
