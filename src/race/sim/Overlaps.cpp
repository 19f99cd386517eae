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

using engine::physics::Bounds;

// The world bounds of a car's body collider (the root's solid box). False without one.
bool BodyBounds(const engine::Collider* body, Bounds& out) {
    float heading = 1;
    return body && traffic::WorldBoundsOf(*body, out, heading);
}

bool Deep(const Bounds& a, const Bounds& b) {
    auto axis = [](float amin, float amax, float bmin, float bmax) {
        return amin + kOverlapDepth < bmax && bmin + kOverlapDepth < amax;
    };
    return axis(a.min.x, a.max.x, b.min.x, b.max.x) && axis(a.min.y, a.max.y, b.min.y, b.max.y) &&
           axis(a.min.z, a.max.z, b.min.z, b.max.z);
}

}  // namespace

int CountOverlaps() {
    constexpr size_t kMaxCars = 64;
    std::array<Bounds, kMaxCars> traffic;
    size_t n = 0;
    bool ordered = true;  // every z bound is a number, so the bodies can be sorted along z
    if (PoolW* pool = PoolW::Instance)
        for (CarAI* car : pool->caraiActive)
            if (car && n < kMaxCars && car->gameObject().activeInHierarchy() &&
                BodyBounds(car->Body(), traffic[n])) {
                ordered = ordered && !std::isnan(traffic[n].min.z) && !std::isnan(traffic[n].max.z);
                ++n;
            }
    int pairs = 0;
    if (ordered) {
        // Along the road: sorted by their rear ends, each body can only reach into those that
        // start before its front end, less the depth (a count, so the order does not matter).
        std::sort(traffic.begin(), traffic.begin() + static_cast<std::ptrdiff_t>(n),
                  [](const Bounds& a, const Bounds& b) { return a.min.z < b.min.z; });
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n && traffic[j].min.z + kOverlapDepth < traffic[i].max.z;
                 ++j)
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
    Bounds cop;
    if (!police || !police->gameObject().activeInHierarchy() || !BodyBounds(police->Body(), cop))
        return pairs;
    for (size_t i = 0; i < n; ++i)
        if (Deep(cop, traffic[i])) {
            ++pairs;
        }
    GameMgr* mgr = GameMgr::Instance;
    LineCarControl* player = mgr ? mgr->lineCarControl.get() : nullptr;
    Bounds own;
    if (player && BodyBounds(player->gameObject().GetComponent<engine::BoxCollider>(), own) &&
        Deep(cop, own)) {
        ++pairs;
    }
    return pairs;
}

}  // namespace race::sim
