#pragma once
// The time gate of timed maps: while a car (the player's or traffic) is inside it the race
// clock gains time. It removes itself once it is more than 50 units behind the player.
//
// A car brings several colliders (body, crash zone, effect triggers, sensors); the gate counts
// them and clears the flag when the last one has left, or when the gate itself is removed with
// cars still inside. Static volumes that sweep over it (the spawn row, road markers) have no
// rigid body and are not counted.

#include "platform/core/Component.h"

class AddTime : public engine::Component {
  public:
    static constexpr float kBehindLimit = -50.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnDisable() override;

    int inside() const { return inside_; }

  private:
    static bool Counts(engine::Collider& other);
    void SetFlag(bool on);
    int inside_ = 0;
};
