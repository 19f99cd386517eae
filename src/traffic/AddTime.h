#pragma once
// The time gate of timed maps: a car entering it (the player's or traffic, any of its
// colliders) sets GameMgr::addTime and the race clock gains time; any of them leaving clears
// it. The gate removes itself once it is more than 50 units behind the player.
//
// Volumes without a rigid body (the spawn row sweeping over the gate, road markers) are not
// counted: static volumes never meet in the game's rules, only moving cars do. A gate removed
// while something is still inside hears no exit, so it clears the flag itself.

#include "platform/core/Component.h"

class AddTime : public engine::Component {
  public:
    static constexpr float kBehindLimit = -50.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnDisable() override;

    // Colliders of moving bodies inside the gate now.
    int inside() const { return inside_; }

  private:
    static bool Counts(engine::Collider& other);
    void SetFlag(bool on);
    int inside_ = 0;
};
