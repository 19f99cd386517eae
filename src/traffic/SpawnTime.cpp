/*
 * Reuses one gate instance: Start creates it hidden, and Update shows it on a random lane once the
 * wait is over and it is inactive.
 */
#include "traffic/SpawnTime.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "traffic/RaceQueries.h"
#include "traffic/RoadSetting.h"

void SpawnTime::Awake() {
    enabled(traffic::CurrentMapTypeIs(traffic::MapType::Timer));
}

void SpawnTime::Start() {
    if (addTime) {
        go = addTime->Instantiate();
        go->SetActive(false);
    }
    if (RoadSetting::Instance)
        roadWay = RoadSetting::Instance->roadWay;
}

void SpawnTime::Update() {
    timer += engine::Time::deltaTime();
    if (!go || roadWay.size() < 4)
        return;
    // The timer also runs while the gate is showing, so one hidden after 7 s is placed again on
    // the next update.
    if (timer > restartime && !go->activeSelf()) {
        const int k = engine::Random::Range(0, 4);
        const engine::Vector3 own = transform().position();
        pos = engine::Vector3(roadWay[static_cast<size_t>(k)], own.y, own.z);
        go->SetActive(true);
        go->transform().position(pos);
        timer = 0;
    }
}
