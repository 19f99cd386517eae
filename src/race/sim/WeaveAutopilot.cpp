#include "race/sim/WeaveAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "savedstate/CarManager.h"
#include "traffic/CarAI.h"
#include "traffic/PoolW.h"
#include "traffic/RoadSetting.h"

namespace race::sim {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Horizon and margins, in seconds and road units.
constexpr float kKeepLane = 1.5f;     // stay while there is this much time to spare
constexpr float kBrakeBelow = 0.25f;  // brake with less time to spare than this
constexpr float kZoneReach = 1.2f;    // the crash zone reaches a little past the bumper
constexpr float kSideMargin = 0.35f;
constexpr float kOncomingMargin = 1.2f;
constexpr float kOncomingStay = 1.4f;       // below kKeepLane: the driver leaves such a lane
constexpr float kCrossing = 0.35f;          // time a lane must have to spare to move into it
constexpr float kStraightFactor = 1.5708f;  // the first mount's forward factor, no steering
constexpr float kSafeClosing = 8.5f;        // slower than the 10 that makes a crash
constexpr float kCautiousBrake = 1.0f;      // the cautious driver brakes with less to spare

struct Extent {
    float halfWidth = 1, halfLength = 2;
};

// The half width and length of a body box on `go`, scaled as the object is.
Extent ExtentOf(const engine::GameObject& go, const engine::Collider* body) {
    Extent e;
    engine::Vector3 center, size;
    if (body && body->LocalBox(center, size)) {
        const engine::Vector3 s = go.transform().lossyScale();
        e.halfWidth = std::fabs(size.x * s.x) * 0.5f;
        e.halfLength = std::fabs(size.z * s.z) * 0.5f;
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
    const Extent me =
        ExtentOf(car.gameObject(), car.gameObject().GetComponent<engine::BoxCollider>());
    for (Lane& lane : lanes_) {
        lane.timeToContact = kInf;
        lane.arrival = kInf;
        lane.besideFree = true;
    }
    if (!PoolW::Instance)
        return;
    const float brake = std::max(1.0f, car.Brake);
    for (CarAI* ai : PoolW::Instance->caraiActive) {
        if (!ai || !ai->gameObject().activeInHierarchy())
            continue;
        const engine::Transform& t = ai->transform();
        const engine::Vector3 q = t.position();
        const Extent other = ExtentOf(ai->gameObject(), ai->Body());
        const float rear = (q.z + other.halfLength) - (p.z - me.halfLength - 1.0f);
        // A car wholly behind (its front below the player's tail) is behind in every lane too:
        // it neither blocks one nor comes closer.
        if (rear < 0)
            continue;
        const float front = (q.z - other.halfLength) - (p.z + me.halfLength + kZoneReach);
        // Only a car the player would hit more than 10 faster (or head-on) ends the run; a
        // gentler touch is a honk.
        const engine::Vector3 heading = t.forward();
        const bool oncoming = heading.z < 0;
        // A crash is judged on how fast both really move along the road: the car's RoadSpeed,
        // worked out from the heading at hand.
        const float push = ai->rig ? ai->rig->velocity().z : 0.0f;
        const float aiVz = heading.z * ai->speed + push;
        const float excess = forwardSpeed - aiVz - kSafeClosing;
        if (!oncoming && excess <= 0)
            continue;
        // Seconds of braking it takes to make the touch harmless; braking does not help against
        // an oncoming car, which has to be out of the lane a while before it arrives.
        const float brakeTime = oncoming ? kOncomingMargin : excess / brake;
        for (Lane& lane : lanes_) {
            if (std::fabs(q.x - lane.x) > me.halfWidth + other.halfWidth + kSideMargin)
                continue;
            if (front <= 0 && rear >= 0) {
                lane.besideFree = false;
                lane.timeToContact = -1;
                lane.arrival = 0;
                continue;
            }
            if (front <= 0)
                continue;  // already behind
            const float closing = forwardSpeed - aiVz;
            if (closing > 0.05f) {
                lane.timeToContact = std::min(lane.timeToContact, front / closing - brakeTime);
                lane.arrival = std::min(lane.arrival, front / closing);
            }
            if (oncoming)
                lane.oncomingSeen = true;
        }
    }
    // A lane that carries oncoming traffic can bring a car at any moment: it is a way round,
    // never a place to stay.
    for (Lane& lane : lanes_)
        if (lane.oncomingSeen)
            lane.timeToContact = std::min(lane.timeToContact, kOncomingStay);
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

    // On the first chase mount the car runs faster along the road than its speed, and fastest
    // with the steering straight (the factor is largest near no steering to the right): plan
    // with at least that, not with the last step's motion while it was steering.
    if (GameMgr::Instance && GameMgr::Instance->currentCameraParentIndex == 0)
        vz = std::max(vz, car.speed * kStraightFactor);
    Survey(car, vz);
    const int here = NearestLane(p.x);
    if (targetLane_ < 0)
        targetLane_ = here;

    // Keep the target lane while it has time to spare; otherwise pick, from the lane the car
    // is in, the neighbour (or this lane) with the most time to spare. Moving one lane at a
    // time from where the car is means no lane is crossed without being checked.
    if (!keepLane_ && lanes_[static_cast<size_t>(targetLane_)].timeToContact < kKeepLane) {
        int best = here;
        float bestSpare = lanes_[static_cast<size_t>(here)].timeToContact;
        for (int dir : {-1, 1}) {
            const int next = here + dir;
            if (next < 0 || next >= static_cast<int>(lanes_.size()))
                continue;
            const Lane& l = lanes_[static_cast<size_t>(next)];
            // Prefer the side that also leads on to more room.
            float spare = l.timeToContact;
            const int beyond = next + dir;
            if (beyond >= 0 && beyond < static_cast<int>(lanes_.size()))
                spare = std::max(
                    spare,
                    std::min(spare + 1.0f, lanes_[static_cast<size_t>(beyond)].timeToContact));
            // Crossing into a lane needs its next car to be far enough off in time, whatever
            // braking would later be needed there.
            if (l.besideFree && l.arrival > kCrossing && spare > bestSpare + 0.15f) {
                best = next;
                bestSpare = spare;
            }
        }
        if (best != targetLane_ && lanes_[static_cast<size_t>(best)].timeToContact >
                                       lanes_[static_cast<size_t>(targetLane_)].timeToContact)
            targetLane_ = best;
    }

    // Steer with the arrows. Pressing the other arrow snaps the steering straight at once, so
    // the car pushes toward the lane until one more step (plus the step the press takes to
    // reach the car) would carry it there, then taps the other arrow to stop.
    const float goal = lanes_[static_cast<size_t>(targetLane_)].x;
    const float err = goal - p.x;
    const float reach = std::fabs(vx) * dt * 2.0f;
    const bool towardGoal = (vx > 0) == (err > 0);
    if (std::fabs(err) > 0.25f) {
        if (towardGoal && std::fabs(vx) > 0.5f && reach >= std::fabs(err))
            (err > 0 ? out.left : out.right) = true;
        else
            (err > 0 ? out.right : out.left) = true;
    } else if (std::fabs(vx) > 0.5f) {
        (vx > 0 ? out.left : out.right) = true;
    }

    // Nowhere to go: brake hard.
    const float ahead = lanes_[static_cast<size_t>(here)].timeToContact;
    const float spare = lanes_[static_cast<size_t>(targetLane_)].timeToContact;
    const bool stillHere = here != targetLane_ && std::fabs(goal - p.x) > 1.0f;
    if (spare < kBrakeBelow || (stillHere && ahead < kBrakeBelow)) {
        out.throttle = false;
        out.brake = true;
    }
    if (keepLane_) {
        // The cautious driver lifts off early and never boosts.
        if (ahead < kCautiousBrake) {
            out.throttle = false;
            out.brake = true;
        }
        return out;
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
    return out;
}

}  // namespace race::sim
