#pragma once
// Desktop habits on the race screens: the keyboard and a game controller press the same HUD
// controls the mouse does. Arrow keys / A and D hold the steering arrows, Up / W and Down / S
// the pedals (a controller's right and left triggers too), Space (or the pad's A) the boost,
// H the horn, C the camera, Escape (or Start) pauses and resumes. With the tilt scheme the
// arrow keys and the left stick already tilt the emulated device (engine Input); with the
// wheel scheme they turn the on-screen wheel, which spins back when they are let go.

#include "platform/core/Component.h"

class RaceKeys : public engine::Component {
  public:
    void Update() override;
    void OnDisable() override;

  private:
    void Hold(const char* control, bool down);
    void TurnWheel(bool left, bool right);
    bool turningWheel_ = false;
    bool throttleHeld_ = false, brakeHeld_ = false;
    bool leftHeld_ = false, rightHeld_ = false, boostHeld_ = false;
};
