#pragma once
// Desktop habits on the race screens: the keyboard and a game controller press the same HUD
// controls the mouse does. Arrow keys / A and D hold the steering arrows, Up / W and Down / S
// the pedals (a controller's right and left triggers too), Space (or the pad's A) the boost,
// H the horn, C the camera, Escape (or Start) the pause button, the settings page's close
// button or RESUME, whichever is up. With the tilt scheme the arrow keys and the left stick
// already tilt the emulated device (engine Input); with the wheel scheme they turn the
// on-screen wheel, which spins back when they are let go. Those are the defaults: the keys
// and buttons are whatever ControlBindings says stands for each control.
//
// A key does only what a click or a press on the control it stands for would do: it acts when
// that control is shown, uncovered at its centre and interactable (engine::UIInput::ClickableOn),
// and a click goes through the pointer routing as a mouse click does. So no key reaches a
// control under the game-over screen, the pause screen or the loading cover.

#include <initializer_list>

#include "platform/core/Component.h"
#include "platform/ui/UI.h"

class RaceKeys : public engine::Component {
  public:
    void Update() override;
    void OnDisable() override;

  private:
    // The HUD control a key holds down, if any; released through the same control.
    struct Held {
        engine::Button* control = nullptr;
    };
    void Follow(bool down, Held& held, std::initializer_list<engine::Button*> controls);
    void Release(Held& held);
    void TurnWheel(bool left, bool right);
    bool turningWheel_ = false;
    Held throttle_, brake_, left_, right_, boost_;
};
