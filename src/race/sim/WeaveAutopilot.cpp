#include "race/sim/WeaveAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Physics.h"
#include "race/LineCarControl.h"
#include "savedstate/CarManager.h"
#include "traffic/CarAI.h"
#include "traffic/PoolW.h"
#include "traffic/RoadSetting.h"

namespace race::sim {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Horizon and margins, in seconds and road units.
constexpr float kKeepLane = 2.2f;   // stay while the car ahead is further away than this
constexpr float kBrakeBelow = 0.7f;  // brake when every lane is this close to contact
constexpr float kZoneReach = 1.2f;  // the crash zone reaches a little past the bumper
constexpr float kSideMargin = 0.35f;

struct Extent {
    float halfWidth = 1, halfLength = 2;
};

Extent ExtentOf(const engine::GameObject& go) {
    Extent e;
    if (auto* box = go.GetComponent<engine::BoxCollider>()) {
        const engine::Vector3 s = go.transform().lossyScale();
        e.halfWidth = std::fabs(box->size.x * s.x) * 0.5f;
        e.halfLength = std::fabs(box->size.z * s.z) * 0.5f;
    }
    return e;
}

}  // namespace

int WeaveAutopilot::NearestLane(float x) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(lanes_.size()); ++i)
        if (std::fabs(lanes_[static_cast<size_t>(i)].x - x) <
            std::fabs(lanes_[static_cast<size_t>(best)].x - x))
            best = i;
    return best;
}

void WeaveAutopilot::Survey(const LineCarControl& car, float forwardSpeed) {
    const engine::Vector3 p = car.transform().position();
    const Extent me = ExtentOf(car.gameObject());
    for (Lane& lane : lanes_) {
        lane.timeToContact = kInf;
        lane.besideFree = true;
    }
    if (!PoolW::Instance)
        return;
    for (CarAI* ai : PoolW::Instance->caraiActive) {
        if (!ai || !ai->gameObject().activeInHierarchy())
            continue;
        const engine::Transform& t = ai->transform();
        const engine::Vector3 q = t.position();
        const Extent other = ExtentOf(ai->gameObject());
        const float aiVz = ai->speed * t.forward().z;
        const float front = (q.z - other.halfLength) - (p.z + me.halfLength + kZoneReach);
        const float rear = (q.z + other.halfLength) - (p.z - me.halfLength - 1.0f);
        for (Lane& lane : lanes_) {
            if (std::fabs(q.x - lane.x) > me.halfWidth + other.halfWidth + kSideMargin)
                continue;
            if (front <= 0 && rear >= 0) {
                lane.besideFree = false;
                lane.timeToContact = 0;
                continue;
            }
            if (front <= 0)
                continue;  // already behind
            const float closing = forwardSpeed - aiVz;
            if (closing > 0.05f)
                lane.timeToContact = std::min(lane.timeToContact, front / closing);
        }
    }
}

ControlState WeaveAutopilot::Decide(const LineCarControl& car, float dt) {
    ControlState out;
    out.throttle = true;
    if (!RoadSetting::Instance || RoadSetting::Instance->roadWay.empty())
        return out;
    if (lanes_.size() != RoadSetting::Instance->roadWay.size()) {
        lanes_.clear();
        for (float x : RoadSetting::Instance->roadWay)
            lanes_.push_back(Lane{x, kInf, true});
    }

    const engine::Vector3 p = car.transform().position();
    float vz = car.speed, vx = 0;
    if (haveLast_ && dt > 0) {
        vz = std::max(0.0f, (p.z - lastZ_) / dt);
        vx = (p.x - lastX_) / dt;
    }
    lastX_ = p.x;
    lastZ_ = p.z;
    haveLast_ = true;

    Survey(car, vz);
    const int here = NearestLane(p.x);
    if (targetLane_ < 0)
        targetLane_ = here;

    // Keep the lane while it is clear enough; otherwise take the reachable lane with the most
    // room ahead, moving one lane at a time so that every lane crossed is free alongside.
    const Lane& target = lanes_[static_cast<size_t>(targetLane_)];
    if (target.timeToContact < kKeepLane) {
        int best = targetLane_;
        float bestTtc = target.timeToContact;
        for (int dir : {-1, 1}) {
            const int next = targetLane_ + dir;
            if (next < 0 || next >= static_cast<int>(lanes_.size()))
                continue;
            const Lane& l = lanes_[static_cast<size_t>(next)];
            // Prefer the side that also leads on to more room.
            float room = l.timeToContact;
            const int beyond = next + dir;
            if (beyond >= 0 && beyond < static_cast<int>(lanes_.size()))
                room = std::max(room, 0.5f * lanes_[static_cast<size_t>(beyond)].timeToContact);
            if (l.besideFree && room > bestTtc + 0.15f) {
                best = next;
                bestTtc = room;
            }
        }
        targetLane_ = best;
    }

    // Steer with the arrows: aim at where the car will coast to once the arrow is let go
    // (steering eases back at 5 per second), and tap the other arrow to stop a drift.
    const float goal = lanes_[static_cast<size_t>(targetLane_)].x;
    const float coast = vx / 5.0f;
    const float err = goal - (p.x + coast);
    if (err > 0.2f)
        out.right = true;
    else if (err < -0.2f)
        out.left = true;
    else if (std::fabs(goal - p.x) < 0.3f && std::fabs(vx) > 2.0f)
        (vx > 0 ? out.left : out.right) = true;

    // Nowhere to go: brake hard.
    float room = kInf;
    for (const Lane& l : lanes_)
        room = std::min(room, l.timeToContact);
    const float ahead = lanes_[static_cast<size_t>(here)].timeToContact;
    if (ahead < kBrakeBelow && lanes_[static_cast<size_t>(targetLane_)].timeToContact < kBrakeBelow) {
        out.throttle = false;
        out.brake = true;
    }

    // Boost on a full tank with open road; let go when the tank runs dry or traffic closes in.
    const Car* stats = CarManager::Instance ? CarManager::Instance->currentCar : nullptr;
    const float tank = stats ? stats->Fuel() : car.Fuel;
    if (!boosting_ && car.Fuel >= tank - 1e-3f && ahead > 3.0f)
        boosting_ = true;
    else if (boosting_ && (!car.useFull && car.Fuel <= 0.0f))
        boosting_ = false;
    else if (boosting_ && ahead < 1.2f)
        boosting_ = false;
    out.boost = boosting_ && !out.brake;
    (void)room;
    return out;
}

}  // namespace race::sim
