#pragma once
// The time gate of timed maps: the player's car entering it (any of its colliders) sets
// GameMgr::addTime and the race clock gains time; any of them leaving clears it. The gate
// removes itself once it is more than 50 units behind the player.
//
// Only the player's car counts: traffic driving through a gate gives the player no time, and
// static volumes (the spawn row sweeping over the gate, road markers) never count. A gate
// removed while the car is still inside hears no exit, so it clears the flag itself.

#include "platform/core/Component.h"

class AddTime : public engine::Component {
  public:
    static constexpr float kBehindLimit = -50.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnDisable() override;

    // Colliders of the player's car inside the gate now.
    int inside() const { return inside_; }

  private:
    static bool Counts(engine::Collider& other);
    void SetFlag(bool on);
    int inside_ = 0;
};
