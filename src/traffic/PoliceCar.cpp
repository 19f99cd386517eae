#include "traffic/PoliceCar.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "race/LineCarControl.h"

namespace {
constexpr float kLead = 10.0f;         // chase until this far ahead of the player
constexpr float kChaseAccel = 5.0f;    // units per second gained per second while chasing
constexpr float kKmhToUnits = 0.277f;  // the ease-off target uses this rounded factor
constexpr float kEaseBelow = 2.0f;     // eases off to this much below the player's speed
constexpr float kLaneSlide = 5.0f;     // sideways rate while lane-seeking
constexpr float kDriftFactor = 0.04f;  // sideways rate per unit of speed while drifting
constexpr float kAlign = 0.2f;         // close enough to the target x
constexpr float kMarkerBehind = 2.0f;  // the lane markers ride this far behind the car
constexpr float kBeaconTurn = 10.0f;

// Slides the car along world x (its right axis while it faces the road).
void Slide(engine::Transform& t, float dx) {
    t.Translate(engine::Vector3(dx, 0, 0), engine::Space::World);
}
}  // namespace

void PoliceCar::Start() {
    // Lane markers that came inside the template ride on the road, not on the car: the car
    // itself moves them along z only.
    if (road && road->IsChildOf(&transform()))
        road->SetParent(nullptr, false);
    if (audio)
        audio->Play();
}

void PoliceCar::FixedUpdate() {
    if (!player)
        return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 own = transform().position();
    const float playerZ = player->transform().position().z;
    if (own.z > playerZ + d) {
        speed = engine::Mathf::Lerp(speed, player->CurrentSpeed() * kKmhToUnits - kEaseBelow, dt);
        d = 0;
    } else {
        d = kLead;
        speed += kChaseAccel * dt;
        if (road) {
            const engine::Vector3 r = road->position();
            road->position(engine::Vector3(r.x, own.y, own.z - kMarkerBehind));
        }
        t += dt;
        if (t > kRayInterval) {
            t = 0;
            RayHit();
        }
    }
    Calu();
    Move();
}

void PoliceCar::RayHit() {
    const size_t lanes = roadWays.size() < hit.size() ? roadWays.size() : hit.size();
    for (size_t i = 0; i < lanes; ++i) {
        engine::RaycastHit result;
        if (!roadWays[i] ||
            !engine::Physics::Raycast(roadWays[i]->position(), engine::Vector3::forward(), result,
                                      kRayLength, lm))
            result = engine::RaycastHit{};  // nothing within reach counts as distance 0
        hit[i] = result;
    }
}

int PoliceCar::Calu() {
    const size_t lanes = roadWays.size() < hit.size() ? roadWays.size() : hit.size();
    if (lanes == 0)
        return roadId;
    size_t best = 0;
    for (size_t i = 1; i < lanes; ++i)
        if (hit[i].distance > hit[best].distance)
            best = i;
    if (roadWays[best])
        gotoRoad = roadWays[best]->position().x;
    dis = hit[best].distance;
    roadId = static_cast<int>(best);
    return roadId;
}

void PoliceCar::Move() {
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& self = transform();
    self.Translate(engine::Vector3::forward() * (speed * dt));
    if (Wheel1)
        Wheel1->Rotate(engine::Vector3::right(), speed);
    if (Wheel2)
        Wheel2->Rotate(engine::Vector3::right(), speed);
    if (BlueLight)
        BlueLight->Rotate(engine::Vector3::up(), kBeaconTurn);
    if (RedLight)
        RedLight->Rotate(engine::Vector3::up(), kBeaconTurn);

    const float x = self.position().x;
    const engine::Vector3 playerPos = player->transform().position();
    if (self.position().z < playerPos.z + kLead) {
        const float offset = x - gotoRoad;
        float value = 0;
        if (offset >= kAlign) {
            Slide(self, -kLaneSlide * dt);
            value = -1;
        } else if (offset <= -kAlign) {
            Slide(self, kLaneSlide * dt);
            value = 1;
        }
        steer = value;
    } else {
        const float offset = x - playerPos.x;
        float value = 0;
        if (offset >= kAlign) {
            Slide(self, -kDriftFactor * speed * dt);
            value = -1;
        } else if (offset <= -kAlign) {
            Slide(self, kDriftFactor * speed * dt);
            value = 1;
        }
        steer = engine::Mathf::Lerp(steer, value, 2.0f * dt);
    }
    target = engine::Quaternion::Euler(0, steer * angle, 0);
    if (body)
        body->localRotation(
            engine::Quaternion::Lerp(body->localRotation(), target, dt * angleSpeed));
}
