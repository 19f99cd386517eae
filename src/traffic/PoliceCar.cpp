#include "traffic/PoliceCar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "race/LineCarControl.h"
#include "traffic/RaceQueries.h"
#include "traffic/RoadBodies.h"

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
constexpr float kMakeWay = 1.0f;      // pulls away this much faster than a car closing in behind
constexpr float kWatchBehind = 4.0f;  // how close behind a closing car makes it pull away
constexpr float kDetourHold = 2.0f;   // seconds a lane taken round a body in the way is kept

// Slides the car along world x (its right axis while it faces the road).
void Slide(engine::Transform& t, float dx) {
    t.Translate(engine::Vector3(dx, 0, 0), engine::Space::World);
}
}  // namespace

void PoliceCar::Awake() {
    body_ = GetComponent<engine::BoxCollider>();
}

float PoliceCar::RoadSpeed() const {
    return transform().forward().z * speed;
}

// The police car keeps out of the player's car and of traffic: it pulls away from a car closing
// in right behind it, and it never runs into the body ahead of it in its lane.
void PoliceCar::KeepOut(const traffic::Body& self) {
    const traffic::RoadBodies& road = traffic::RoadBodies::Now();
    for (size_t i = 0; i < road.size(); ++i) {
        const traffic::Body& other = road[i];
        if (other.owner == self.owner || other.heading < 0)
            continue;
        const bool sameLane = self.minX < other.maxX && other.minX < self.maxX;
        const float gap = self.minZ - other.maxZ;  // room to the body behind
        if (sameLane && other.maxZ <= self.maxZ && gap < kWatchBehind &&
            other.roadSpeed + kMakeWay > speed)
            speed = other.roadSpeed + kMakeWay;
    }
    const float wanted = speed;
    speed = std::min(speed, road.SafeSpeed(self, 1.0f, speed));
    if (speed < wanted - 0.01f && detourLeft_ <= 0)
        TakeAnotherLane(self);
}

// Held up by a body ahead: the nearest other lane that is free alongside becomes the target for a
// while, in place of the lane the rays chose.
void PoliceCar::TakeAnotherLane(const traffic::Body& self) {
    const float x = transform().position().x;
    const float half = 0.5f * (self.maxX - self.minX);
    const size_t first =
        traffic::CurrentMapTypeIs(traffic::MapType::Two) && roadWays.size() > 2 ? 2 : 0;
    float best = 0;
    bool found = false;
    for (size_t i = first; i < roadWays.size(); ++i) {
        if (!roadWays[i])
            continue;
        const float lane = roadWays[i]->position().x;
        if (std::fabs(lane - x) < kAlign * 2)
            continue;  // the lane it is in
        if (traffic::RoadBodies::Now().SpaceTaken(self, lane - half, lane + half, 1.0f, speed))
            continue;
        if (!found || std::fabs(lane - x) < std::fabs(best - x)) {
            best = lane;
            found = true;
        }
    }
    if (found) {
        detourX_ = best;
        detourLeft_ = kDetourHold;
    }
}

// A car closing in from the side (the player steering at it) makes it step aside.
void PoliceCar::GiveWaySideways(const traffic::Body& self) {
    const traffic::RoadBodies& road = traffic::RoadBodies::Now();
    const float step = kLaneSlide * engine::Time::fixedDeltaTime();
    for (size_t i = 0; i < road.size(); ++i) {
        const traffic::Body& other = road[i];
        if (other.owner == self.owner)
            continue;
        if (!(self.minZ < other.maxZ + traffic::kKeepGap &&
              other.minZ < self.maxZ + traffic::kKeepGap))
            continue;
        const float leftRoom = self.minX - other.maxX;   // other on the left
        const float rightRoom = other.minX - self.maxX;  // other on the right
        float away = 0;
        if (leftRoom >= -0.5f * (self.maxX - self.minX) && leftRoom < traffic::kKeepGap &&
            other.maxX < self.maxX)
            away = step;
        else if (rightRoom >= -0.5f * (self.maxX - self.minX) && rightRoom < traffic::kKeepGap &&
                 other.minX > self.minX)
            away = -step;
        if (away != 0 && MayLeaveLane(self, away)) {
            Slide(transform(), away);
            return;
        }
    }
}

// A slide sideways waits while it would bring the car too close to another body.
bool PoliceCar::MayLeaveLane(float dx) const {
    traffic::Body self;
    if (!body_ || !traffic::BoundsOf(*body_, self))
        return true;
    return MayLeaveLane(self, dx);
}

bool PoliceCar::MayLeaveLane(const traffic::Body& self, float dx) const {
    return !traffic::RoadBodies::Now().SpaceTaken(self, self.minX + dx, self.maxX + dx, 1.0f,
                                                  speed);
}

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
    if (detourLeft_ > 0) {
        detourLeft_ -= dt;
        gotoRoad = detourX_;
    }
    Move();
}

void PoliceCar::RayHit() {
    // One query for the lanes' rays; a lane without a marker casts none. A hit fills every
    // field of its record, and nothing within reach leaves it at distance 0.
    const size_t lanes = roadWays.size() < hit.size() ? roadWays.size() : hit.size();
    std::array<engine::RayCast, 4> rays{};
    size_t count = 0;
    for (size_t i = 0; i < lanes; ++i) {
        hit[i] = engine::RaycastHit{};
        if (roadWays[i])
            rays[count++] = {roadWays[i]->position(), engine::Vector3::forward(), kRayLength,
                             &hit[i]};
    }
    engine::Physics::CastRays(rays.data(), count, lm);
}

int PoliceCar::Calu() {
    const size_t lanes = roadWays.size() < hit.size() ? roadWays.size() : hit.size();
    if (lanes == 0)
        return roadId;
    // On a two-way road the oncoming half is no lane for it: it picks among the other two.
    const size_t first = traffic::CurrentMapTypeIs(traffic::MapType::Two) && lanes > 2 ? 2 : 0;
    size_t best = first;
    for (size_t i = first + 1; i < lanes; ++i)
        if (hit[i].distance > hit[best].distance)
            best = i;
    if (roadWays[best])
        gotoRoad = roadWays[best]->position().x;
    dis = hit[best].distance;
    roadId = static_cast<int>(best);
    return roadId;
}

void PoliceCar::TurnWheelsAndBeacons(float distance) {
    const float wheelTurn =
        wheelRadius > 0 ? distance / wheelRadius * engine::Mathf::Rad2Deg : 0.0f;
    if (Wheel1)
        Wheel1->Rotate(engine::Vector3::right(), wheelTurn);
    if (Wheel2)
        Wheel2->Rotate(engine::Vector3::right(), wheelTurn);
    if (BlueLight)
        BlueLight->Rotate(engine::Vector3::up(), kBeaconTurn);
    if (RedLight)
        RedLight->Rotate(engine::Vector3::up(), kBeaconTurn);
}

void PoliceCar::Move() {
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& self = transform();
    // Neither keep-out move moves the car, so both read the body where it is before it moves.
    traffic::Body here;
    if (body_ && traffic::BoundsOf(*body_, here)) {
        KeepOut(here);
        GiveWaySideways(here);
    }
    self.Translate(engine::Vector3::forward() * (speed * dt));
    if (traffic::SceneIsSeen())
        TurnWheelsAndBeacons(speed * dt);

    const float x = self.position().x;
    const engine::Vector3 playerPos = player->transform().position();
    if (self.position().z < playerPos.z + kLead) {
        const float offset = x - gotoRoad;
        float value = 0;
        if (offset >= kAlign) {
            value = -1;
            if (MayLeaveLane(-kLaneSlide * dt))
                Slide(self, -kLaneSlide * dt);
        } else if (offset <= -kAlign) {
            value = 1;
            if (MayLeaveLane(kLaneSlide * dt))
                Slide(self, kLaneSlide * dt);
        }
        steer = value;
    } else {
        float targetX = playerPos.x;
        // Not into the oncoming half of a two-way road.
        if (traffic::CurrentMapTypeIs(traffic::MapType::Two) && roadWays.size() > 2 && roadWays[2])
            targetX = std::max(targetX, roadWays[2]->position().x);
        const float offset = x - targetX;
        const float drift = kDriftFactor * speed * dt;
        float value = 0;
        if (offset >= kAlign) {
            value = -1;
            if (MayLeaveLane(-drift))
                Slide(self, -drift);
        } else if (offset <= -kAlign) {
            value = 1;
            if (MayLeaveLane(drift))
                Slide(self, drift);
        }
        steer = engine::Mathf::Lerp(steer, value, 2.0f * dt);
    }
    if (body_)
        traffic::RoadBodies::Now().Moved(*body_, RoadSpeed());
    target = engine::Quaternion::Euler(0, steer * angle, 0);
    if (body)
        body->localRotation(
            engine::Quaternion::Lerp(body->localRotation(), target, dt * angleSpeed));
}
