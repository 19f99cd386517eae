#include "traffic/CarAI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "traffic/RaceQueries.h"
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
    // A car pushed by the player keeps that push only for the ride it got it on.
    if (rig)
        rig->velocity(engine::Vector3::zero());
}

void CarAI::ApplyHeading() {
    if (!traffic::CurrentMapTypeIs(traffic::MapType::Two))
        return;
    const bool oncoming = way == Way::One || way == Way::Two;
    transform().rotation(engine::Quaternion::Euler(0, oncoming ? 180.0f : 0.0f, 0));
}

void CarAI::FixedUpdate() {
    const float dt = StepLength();
    if (type == AIType::Chanage)
        MoveChanage();
    else
        MoveVertical();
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
        transform().Translate(engine::Vector3(-kSlideRate * dt, 0, 0), engine::Space::World);
    } else if (offset < -kLaneTolerance) {
        transform().Translate(engine::Vector3(kSlideRate * dt, 0, 0), engine::Space::World);
    } else {
        change = false;
        timer = 0;
        restimer = static_cast<float>(engine::Random::Range(3, 5));
    }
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
    const engine::Vector3 origin = transform().position();
    minSpeed = engine::Physics::Raycast(origin, engine::Vector3::forward(), kRayLength, lm);
    addSpeed = engine::Physics::Raycast(origin, engine::Vector3::back(), kRayLength, lm);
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
