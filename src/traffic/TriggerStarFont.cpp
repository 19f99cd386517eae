#include "traffic/TriggerStarFont.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "traffic/CarAI.h"
#include "traffic/RaceQueries.h"
#include "traffic/Types.h"

namespace {
constexpr size_t kZoneCapacity = 32;  // more than the pool: entering never grows the list
}

void TriggerStarFont::Awake() {
    cars.reserve(kZoneCapacity);
}

void TriggerStarFont::Start() {
    engine::Transform* t = &transform();
    for (int level = 0; level < 3 && t; ++level)
        t = t->parent();
    lineCarControl = t ? t->gameObject().GetComponent<LineCarControl>() : nullptr;
    if (lineCarControl)
        lineCarControl->tsf = this;
}

bool TriggerStarFont::Check(engine::GameObject* go) const {
    return go && std::find(cars.begin(), cars.end(), go) != cars.end();
}

void TriggerStarFont::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag(Tag::AI))
        return;
    cars.push_back(&go);
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr || mgr->over || !lineCarControl || traffic::CurrentMapTypeIs(traffic::MapType::No))
        return;
    const CarAI* car = go.GetComponentInParent<CarAI>();
    if (!car)
        return;
    // Judged on how fast the two really move along the road, not on their speed values: a
    // pushed car moves faster than its `speed`, the chase view moves the player faster.
    const bool fromBehind = lineCarControl->roadSpeed - car->RoadSpeed() > kCrashClosingSpeed;
    const bool oncoming =
        engine::Vector3::Angle(transform().forward(), go.transform().forward()) > kOncomingAngle;
    if (!fromBehind && !oncoming)
        return;
    traffic::PlayAudio("Collsion");
    traffic::StopEngineSound(*lineCarControl);
    mgr->over = true;
    mgr->CarCollisionOver(&go);
}

void TriggerStarFont::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag(Tag::AI))
        return;
    auto it = std::find(cars.begin(), cars.end(), &go);
    if (it != cars.end())
        cars.erase(it);
}
