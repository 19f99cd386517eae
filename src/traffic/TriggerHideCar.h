#pragma once
// Takes traffic that left the player's surroundings back to the pool and removes time gates.

#include "platform/core/Component.h"

class TriggerHideCar : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
