#pragma once
// A road marker: the player crossing it moves the next road segment ahead.

#include "platform/core/Component.h"

class TriggerNextRoad : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
