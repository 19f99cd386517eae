#pragma once
// The `weave` driver: holds the throttle, boosts when the tank is full and the lane ahead is
// clear, and changes lanes to pass traffic closely without running into it. Its cautious
// variant keeps its lane and brakes instead. It only reads
// what is on the road (the cars around it, its own position and speed, its fuel gauge) and
// answers through the HUD's controls, as a player's thumbs would.

#include <array>
#include <vector>

class GameViewPresenter;
class LineCarControl;

namespace race::sim {

// Which HUD controls the driver holds this step.
struct ControlState {
    bool throttle = false, brake = false, left = false, right = false, boost = false;
};

class WeaveAutopilot {
  public:
    WeaveAutopilot() = default;
    // `keepLane`: the cautious driver. It stays in the lane it starts in, never boosts, and
    // brakes early for the traffic ahead instead of passing it.
    explicit WeaveAutopilot(bool keepLane) : keepLane_(keepLane) {}

    // Decides the controls for the next step from the current road.
    ControlState Decide(const LineCarControl& car, float stepSeconds);

  private:
    struct Lane {
        float x = 0;
        float timeToContact = 0;    // seconds to spare before the car ahead must be dealt with
        float arrival = 0;          // seconds until the car ahead in this lane is reached
        bool besideFree = true;     // nothing alongside the player in this lane
        bool oncomingSeen = false;  // oncoming traffic has used this lane
    };
    void Survey(const LineCarControl& car, float forwardSpeed);
    int NearestLane(float x) const;

    std::vector<Lane> lanes_;
    int targetLane_ = -1;
    float lastX_ = 0, lastZ_ = 0;
    bool haveLast_ = false;
    bool boosting_ = false;
    bool keepLane_ = false;
};

}  // namespace race::sim
