/*
 * Waits a random interval in fixed steps, then uses up the turn whether or not a pooled car was
 * placed. The trigger callbacks track the cars inside the volume, and an emptied list reopens the
 * point.
 */
#include "traffic/SpawnCar.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "traffic/CarAI.h"
#include "traffic/PoolW.h"

namespace {
// Room for every pooled car at once, so entering cars never grow the list during a race.
constexpr size_t kVolumeCapacity = 32;
}  // namespace

void SpawnCar::Awake() {
    restime = engine::Random::Range(2.0f, 3.0f);
    aiList.reserve(kVolumeCapacity);
}

void SpawnCar::Spawn() {
    timer += engine::Time::fixedDeltaTime();
    if (!(timer > restime) || !can)
        return;
    PoolW* pool = PoolW::Instance;
    GameMgr* mgr = GameMgr::Instance;
    // The cap counts the active cars of the whole pool, so all spawn points share it.
    if (pool && mgr && static_cast<int>(pool->caraiActive.size()) < mgr->aiNum) {
        if (CarAI* car = pool->GetAICar()) {
            car->transform().SetPositionAndRotation(transform().position(), transform().rotation());
            car->way = way;
            car->BeforeGetObject();
        }
    }
    // A turn refused by the cap or the pool also restarts the wait, instead of retrying on the
    // next step.
    timer = 0;
    restime = engine::Random::Range(2.0f, 3.0f);
}

void SpawnCar::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag(Tag::AI))
        return;
    can = false;
    aiList.push_back(&go);
}

void SpawnCar::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag(Tag::AI))
        return;
    auto it = std::find(aiList.begin(), aiList.end(), &go);
    if (it != aiList.end())
        aiList.erase(it);
    // With two cars inside, the first to leave keeps the point shut; the last one opens it.
    if (aiList.empty()) {
        can = true;
        timer = 0;
        restime = engine::Random::Range(1.0f, 2.0f);
    }
}
