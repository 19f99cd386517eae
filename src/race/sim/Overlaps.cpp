#include "race/sim/Overlaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/LineCarControl.h"
#include "traffic/CarAI.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"
#include "traffic/RoadBodies.h"

namespace race::sim {
namespace {

// A body's world box as plain numbers, so a table of them costs nothing until it is filled.
struct Box {
    float minX, minY, minZ, maxX, maxY, maxZ;
};

// The world box of a car's body collider (the root's solid box), read through the box the car
// keeps for it (`kept`), or the shared one without. False without one.
bool BodyBounds(const engine::Collider* body, traffic::BodyBox* kept, Box& out) {
    engine::physics::Bounds b;
    float heading = 1;
    if (!body ||
        !(kept ? kept->Read(*body, b, heading) : traffic::WorldBoundsOf(*body, b, heading)))
        return false;
    out = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    return true;
}

bool Deep(const Box& a, const Box& b) {
    auto axis = [](float amin, float amax, float bmin, float bmax) {
        return amin + kOverlapDepth < bmax && bmin + kOverlapDepth < amax;
    };
    return axis(a.minX, a.maxX, b.minX, b.maxX) && axis(a.minY, a.maxY, b.minY, b.maxY) &&
           axis(a.minZ, a.maxZ, b.minZ, b.maxZ);
}

}  // namespace

int CountOverlaps() {
    constexpr size_t kMaxCars = 64;
    std::array<Box, kMaxCars> traffic;
    size_t n = 0;
    bool ordered = true;  // every z bound is a number, so the bodies can be sorted along z
    if (PoolW* pool = PoolW::Instance)
        for (CarAI* car : pool->caraiActive)
            if (car && n < kMaxCars && car->gameObject().activeInHierarchy() &&
                BodyBounds(car->Body(), &car->PlacedBody(), traffic[n])) {
                ordered = ordered && !std::isnan(traffic[n].minZ) && !std::isnan(traffic[n].maxZ);
                ++n;
            }
    int pairs = 0;
    if (ordered) {
        // Along the road: sorted by their rear ends, each body can only reach into those that
        // start before its front end, less the depth (a count, so the order does not matter).
        std::sort(traffic.begin(), traffic.begin() + static_cast<std::ptrdiff_t>(n),
                  [](const Box& a, const Box& b) { return a.minZ < b.minZ; });
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n && traffic[j].minZ + kOverlapDepth < traffic[i].maxZ; ++j)
                if (Deep(traffic[i], traffic[j]))
                    ++pairs;
    } else {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (Deep(traffic[i], traffic[j]))
                    ++pairs;
    }

    GamePlay* play = GamePlay::Instance.get();
    PoliceCar* police = play ? play->policeCar : nullptr;
    Box cop;
    if (!police || !police->gameObject().activeInHierarchy() ||
        !BodyBounds(police->Body(), &police->PlacedBody(), cop))
        return pairs;
    for (size_t i = 0; i < n; ++i)
        if (Deep(cop, traffic[i])) {
            ++pairs;
        }
    GameMgr* mgr = GameMgr::Instance;
    LineCarControl* player = mgr ? mgr->lineCarControl.get() : nullptr;
    if (!player)
        return pairs;
    // Its solid box: the collider the car moves by when that is its box, else the first box.
    Box own;
    const engine::Collider* body = player->collider;
    traffic::BodyBox* kept = &player->bodyBox;
    if (!body || (!engine::PlainBoxOf(*body) && !dynamic_cast<const engine::BoxCollider*>(body))) {
        body = player->gameObject().GetComponent<engine::BoxCollider>();
        kept = nullptr;
    }
    if (BodyBounds(body, kept, own) && Deep(cop, own))
        ++pairs;
    return pairs;
}

}  // namespace race::sim
