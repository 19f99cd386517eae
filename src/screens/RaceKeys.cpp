#include "screens/RaceKeys.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vector.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIInput.h"
#include "race/InputSystem.h"
#include "race/SteeringWheel.h"
#include "screens/GameViewPresenter.h"
#include "screens/PauseViewPresenter.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using engine::UIInput;
namespace Input = engine::Input;

namespace {

bool Either(KeyCode a, KeyCode b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

bool Clickable(const engine::Component* control) {
    return control && UIInput::ClickableOn(control->gameObject());
}

// The first of `controls` a player could click or press now.
engine::Button* FirstClickable(std::initializer_list<engine::Button*> controls) {
    for (engine::Button* b : controls)
        if (Clickable(b))
            return b;
    return nullptr;
}

// Clicks the first of `controls` that is up, as the mouse would.
void ClickFirst(std::initializer_list<engine::Button*> controls) {
    if (engine::Button* b = FirstClickable(controls))
        UIInput::Click(b->gameObject());
}

}  // namespace

// A held key keeps its control down while that control can be pressed; when the control is
// covered or hidden (a pause, the end of the run) it is let go, and taken again once it is back.
// Only changes are forwarded, so a mouse holding the same on-screen control is not released by
// an idle keyboard.
void RaceKeys::Follow(bool down, Held& held, std::initializer_list<engine::Button*> controls) {
    engine::Button* want = nullptr;
    if (down)
        want = Clickable(held.control) ? held.control : FirstClickable(controls);
    if (want == held.control)
        return;
    Release(held);
    if (GameViewPresenter* hud = GameViewPresenter::Instance.get(); hud && want) {
        held.control = want;
        hud->BtnAlways(&want->gameObject(), true);
    }
}

void RaceKeys::Release(Held& held) {
    engine::Button* control = std::exchange(held.control, nullptr);
    if (GameViewPresenter* hud = GameViewPresenter::Instance.get(); hud && control)
        hud->BtnAlways(&control->gameObject(), false);
}

// Keys turn the wheel at full lock in half a second while the wheel is up; the wheel's own
// release spin brings it back once they are let go.
void RaceKeys::TurnWheel(bool left, bool right) {
    InputSystem* input = InputSystem::Instance;
    SteeringWheel* wheel = input ? input->steeringWheel : nullptr;
    if (!wheel || !input->sWheelControl)
        return;
    if (left == right || !Clickable(wheel->UI_Element)) {
        if (turningWheel_)
            wheel->wheelBeingHeld = false;
        turningWheel_ = false;
        return;
    }
    turningWheel_ = true;
    wheel->wheelBeingHeld = true;
    float rate = 2.0f * wheel->maximumSteeringAngle * engine::Time::unscaledDeltaTime();
    wheel->wheelAngle =
        engine::Mathf::Clamp(wheel->wheelAngle + (right ? rate : -rate),
                             -wheel->maximumSteeringAngle, wheel->maximumSteeringAngle);
}

void RaceKeys::Update() {
    GameViewPresenter* hud = GameViewPresenter::Instance.get();
    if (!hud)
        return;
    PauseViewPresenter* pause = PauseViewPresenter::Instance.get();

    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::Start)) {
        if (pause)
            ClickFirst({hud->btnPause, pause->btnCloseSet, pause->btnResume});
        else
            ClickFirst({hud->btnPause});
    }
    if (Input::GetKeyDown(KeyCode::H) || Input::GetButtonDown(GamepadButton::North))
        ClickFirst({hud->btnHorn});
    if (Input::GetKeyDown(KeyCode::C) || Input::GetButtonDown(GamepadButton::West))
        ClickFirst({hud->btnCamera});

    const bool throttle =
        Either(KeyCode::Up, KeyCode::W) || Input::GetAxis(GamepadAxis::RightTrigger) > 0.4f;
    const bool brake =
        Either(KeyCode::Down, KeyCode::S) || Input::GetAxis(GamepadAxis::LeftTrigger) > 0.4f;
    const bool left =
        Either(KeyCode::Left, KeyCode::A) || Input::GetButton(GamepadButton::DpadLeft);
    const bool right =
        Either(KeyCode::Right, KeyCode::D) || Input::GetButton(GamepadButton::DpadRight);
    const bool boost = Input::GetKey(KeyCode::Space) || Input::GetButton(GamepadButton::South);
    // Each pedal key stands for the pedal of whichever layout is showing.
    Follow(throttle, throttle_, {hud->btnThrottleG, hud->btnThrottleA, hud->btnThrottleW});
    Follow(brake, brake_, {hud->btnBrakeG, hud->btnBrakeA, hud->btnBrakeW});
    Follow(left, left_, {hud->btnSteerLeft});
    Follow(right, right_, {hud->btnSteerRight});
    Follow(boost, boost_, {hud->btnFull});
    TurnWheel(left, right);
}

void RaceKeys::OnDisable() {
    TurnWheel(false, false);
    for (Held* held : {&throttle_, &brake_, &left_, &right_, &boost_})
        Release(*held);
}
