#pragma once
// How far a car's wheels have turned over the road the car covered along its heading: a
// display only, kept by the components that turn wheels (the player's and the traffic's).

#include "platform/math/Vector.h"

namespace engine {
class Transform;
}

namespace content {

class WheelRoll {
  public:
    // Turns the wheels by the distance `car` moved along its heading since the last call; the
    // first call (and the first after Forget, or after the scene was unseen a while) only
    // notes where the car is.
    void Advance(const engine::Transform& car, float radius);
    // Forgets where the car was, so the road it covers until the next Advance is not made up.
    void Forget() { placed_ = false; }
    // The turn in degrees within one turn.
    float degrees() const { return angle_; }

  private:
    bool placed_ = false;
    unsigned shownCount_ = 0;  // Engine::looksShownCount() at the last call
    engine::Vector3 last_;
    float angle_ = 0;
};

}  // namespace content
