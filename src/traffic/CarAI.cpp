#include "traffic/CarAI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "traffic/RaceQueries.h"
#include "traffic/RoadBodies.h"
#include "traffic/RoadSetting.h"

namespace {
float StepLength() {
    return engine::Time::fixedDeltaTime();
}
}  // namespace

void CarAI::Awake() {
    if (RoadSetting::Instance)
        roadWay = RoadSetting::Instance->roadWay;
    rig = GetComponent<engine::Rigidbody>();
    body_ = GetComponent<engine::BoxCollider>();
}

void CarAI::Start() {
    ApplyHeading();
}

void CarAI::BeforeGetObject() {
    const float base = GameMgr::Instance ? GameMgr::Instance->aiSpeed : 8.0f;
    speed = engine::Random::Range(base, base + 10.0f);
    restimer = static_cast<float>(engine::Random::Range(6, 10));
    timer = 0;
    type = engine::Random::Range(0, 2) == 0 ? AIType::Vertical : AIType::Chanage;
    if (GameMgr::Instance && GameMgr::Instance->police)
        type = AIType::Vertical;
    ApplyHeading();
    // Every ride starts cruising in the spawn point's lane: a change left unfinished on the
    // last ride would otherwise slide the car toward a lane of another ride (on a two-way road,
    // into the oncoming half).
    change = false;
    temp = transform().position().x;
    // A car pushed by the player keeps that push only for the ride it got it on.
    if (rig)
        rig->velocity(engine::Vector3::zero());
}

float CarAI::RoadSpeed() const {
    const float push = rig ? rig->velocity().z : 0.0f;
    return transform().forward().z * speed + push;
}

void CarAI::FadePush(float dt) {
    if (!rig)
        return;
    engine::Vector3 v = rig->velocity();
    if (v.z == 0 && v.x == 0)
        return;
    const float fade = kPushSpeed / kPushFade * dt;
    v.z = std::fabs(v.z) <= fade ? 0.0f : v.z - std::copysign(fade, v.z);
    v.x = std::fabs(v.x) <= fade ? 0.0f : v.x - std::copysign(fade, v.x);
    rig->velocity(v);
}

// Brakes for the body ahead in the lane: the car's speed along the road (push included) is held
// to one at which it can still stop short of that body. A push is taken back first.
void CarAI::KeepBehindCarAhead() {
    if (!body_)
        return;
    traffic::Body self;
    if (!traffic::BoundsOf(*body_, self))
        return;
    const float dir = self.heading;  // +1 facing world +z, -1 facing -z
    const float push = rig ? rig->velocity().z * dir : 0.0f;
    const float along = speed + push;
    const float safe = traffic::RoadBodies::Now().SafeSpeed(self, dir, along);
    if (along <= safe)
        return;
    float excess = along - safe;
    if (push > 0 && rig) {
        const float taken = std::min(push, excess);
        engine::Vector3 v = rig->velocity();
        v.z -= taken * dir;
        rig->velocity(v);
        excess -= taken;
    }
    // Brakes, it does not stop dead: a car cut in on closer than it can stop behind (the
    // player swerving in front of it) slows as hard as brakes allow.
    speed -= std::min(excess, kHardBrake * StepLength());
}

void CarAI::ApplyHeading() {
    if (!traffic::CurrentMapTypeIs(traffic::MapType::Two))
        return;
    const bool oncoming = way == Way::One || way == Way::Two;
    transform().rotation(engine::Quaternion::Euler(0, oncoming ? 180.0f : 0.0f, 0));
}

void CarAI::FixedUpdate() {
    const float dt = StepLength();
    FadePush(dt);
    KeepBehindCarAhead();
    if (type == AIType::Chanage)
        MoveChanage();
    else
        MoveVertical();
    if (body_)
        traffic::RoadBodies::Now().Moved(*body_, RoadSpeed(), roadRow_);
    t += dt;
    if (t > kRayInterval) {
        t = 0;
        RayHit();
    }
    if (addSpeed)
        speed += kDrift * dt;
    if (minSpeed)
        speed -= kDrift * dt;
}

void CarAI::MoveVertical() {
    transform().Translate(engine::Vector3::forward() * (speed * StepLength()));
}

void CarAI::MoveChanage() {
    const float dt = StepLength();
    timer += dt;
    if (timer >= restimer) {
        change = true;
        restimer = 10000;
        RandomWay();
    }
    transform().Translate(engine::Vector3::forward() * (speed * dt));
    if (!change)
        return;
    // The slide follows the world x axis toward the target lane, whichever way the car faces,
    // so oncoming cars (yaw 180) converge on their lane as well.
    const float offset = transform().position().x - temp;
    if (offset >= kLaneTolerance) {
        if (SpaceBesideIsFree(-kSlideRate * dt))
            transform().Translate(engine::Vector3(-kSlideRate * dt, 0, 0), engine::Space::World);
    } else if (offset < -kLaneTolerance) {
        if (SpaceBesideIsFree(kSlideRate * dt))
            transform().Translate(engine::Vector3(kSlideRate * dt, 0, 0), engine::Space::World);
    } else {
        change = false;
        timer = 0;
        restimer = static_cast<float>(engine::Random::Range(3, 5));
    }
}

// A lane change waits while the slide would bring the car too close to a body in the lane it
// moves into.
bool CarAI::SpaceBesideIsFree(float dx) const {
    traffic::Body self;
    if (!body_ || !traffic::BoundsOf(*body_, self))
        return true;
    const float dir = transform().forward().z >= 0 ? 1.0f : -1.0f;
    const float along = speed + (rig ? rig->velocity().z * dir : 0.0f);
    // The whole way to the target lane must be free, so the car waits in its own lane rather
    // than edging up to the car beside it.
    const float half = 0.5f * (self.maxX - self.minX);
    const float minX = std::min(self.minX + dx, temp - half);
    const float maxX = std::max(self.maxX + dx, temp + half);
    return !traffic::RoadBodies::Now().SpaceTaken(self, minX, maxX, dir, along);
}

void CarAI::RandomWay() {
    int picked;
    if (traffic::CurrentMapTypeIs(traffic::MapType::Two)) {
        const bool farSide = way == Way::Three || way == Way::Foure;
        picked = engine::Random::Range(0, 2) + (farSide ? 2 : 0);
    } else {
        picked = engine::Random::Range(0, 4);
    }
    way = static_cast<Way>(picked);
    if (static_cast<size_t>(picked) < roadWay.size())
        temp = roadWay[static_cast<size_t>(picked)];
}

void CarAI::RayHit() {
    // Ahead and behind from one origin, in one query: only whether each ray hits is read.
    const engine::Vector3 origin = transform().position();
    std::array<engine::RayCast, 2> rays{{{origin, engine::Vector3::forward(), kRayLength},
                                         {origin, engine::Vector3::back(), kRayLength}}};
    engine::Physics::CastRays(rays.data(), rays.size(), lm);
    minSpeed = rays[0].found;
    addSpeed = rays[1].found;
}

void CarAI::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(Tag::Player) && rig)
        rig->velocity(engine::Vector3(0, 0, kPushSpeed));
}

void CarAI::RedLight(bool b) {
    if (lightRed)
        lightRed->SetActive(b);
}

void CarAI::YellowLight() {
    StartCoroutine(Yellow());
}

engine::Task CarAI::Yellow() {
    for (int cycle = 0; cycle < 4; ++cycle) {
        if (lightYellow)
            lightYellow->SetActive(true);
        co_await engine::WaitForSeconds(0.1f);
        if (lightYellow)
            lightYellow->SetActive(false);
    }
}

namespace {
CarAI* RootCar(engine::Component& sensor) {
    return sensor.transform().root()->gameObject().GetComponent<CarAI>();
}
bool IsTraffic(engine::Collider& other) {
    return other.gameObject().CompareTag(Tag::AI);
}
}  // namespace

void KeepSensorsToCarLayers() {
    for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer)
        engine::Physics::IgnoreLayerCollision(RaceLayers::Sensors, layer,
                                              layer != RaceLayers::Traffic &&
                                                  layer != RaceLayers::LargeTraffic &&
                                                  layer != RaceLayers::Player);
}

void AIFrontTrigger::Awake() {
    carAI = RootCar(*this);
}

void AIFrontTrigger::OnTriggerStay(engine::Collider& other) {
    if (carAI && (IsTraffic(other) || other.gameObject().CompareTag(Tag::Player)))
        carAI->speed -= CarAI::kDrift * StepLength();
}

void AISpeedTtigger::Awake() {
    engine::Transform* parent = transform().parent();
    carAI = parent ? parent->gameObject().GetComponent<CarAI>() : nullptr;
}

void AISpeedTtigger::OnTriggerStay(engine::Collider& other) {
    if (carAI && IsTraffic(other))
        carAI->speed += CarAI::kDrift * StepLength();
}

void AIBackTrigger::Awake() {
    carAI = RootCar(*this);
}

void AIBackTrigger::OnTriggerEnter(engine::Collider& other) {
    if (carAI && other.gameObject().CompareTag(Tag::Player))
        carAI->RedLight(true);
}

void AIBackTrigger::OnTriggerExit(engine::Collider& other) {
    if (carAI && other.gameObject().CompareTag(Tag::Player))
        carAI->RedLight(false);
}
