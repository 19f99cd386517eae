#pragma once
// Turns the garage's car platform slowly about the vertical axis, in real time so the display
// keeps turning whatever the time scale.

#include "platform/core/Component.h"

namespace content {

class Turntable : public engine::Component {
  public:
    float degreesPerSecond = 18;
    void Update() override;
};

}  // namespace content
