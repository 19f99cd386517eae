#include "screens/RaceKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vector.h"
#include "platform/ui/Input.h"
#include "race/InputSystem.h"
#include "race/SteeringWheel.h"
#include "screens/GameViewPresenter.h"
#include "screens/PauseViewPresenter.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
namespace Input = engine::Input;

namespace {

bool Either(KeyCode a, KeyCode b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

bool PanelShown(engine::GameObject* panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

void RaceKeys::Hold(const char* control, bool down) {
    GameViewPresenter* hud = GameViewPresenter::Instance.get();
    if (!hud)
        return;
    // The HUD answers by the control's object name, whichever layout is showing.
    for (engine::Button* b :
         {hud->btnSteerLeft, hud->btnSteerRight, hud->btnFull, hud->btnThrottleG, hud->btnBrakeG})
        if (b && b->gameObject().name() == control) {
            hud->BtnAlways(&b->gameObject(), down);
            return;
        }
}

// Keys turn the wheel at full lock in half a second; the wheel's own release spin brings it
// back once they are let go.
void RaceKeys::TurnWheel(bool left, bool right) {
    InputSystem* input = InputSystem::Instance;
    SteeringWheel* wheel = input ? input->steeringWheel : nullptr;
    if (!wheel || !input->sWheelControl)
        return;
    if (left == right) {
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
    PauseViewPresenter* pause = PauseViewPresenter::Instance.get();
    const bool driving = hud && PanelShown(hud->UIGameObject);

    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::Start)) {
        if (driving)
            hud->OnBtnPauseClick();
        else if (pause && PanelShown(pause->UIGameObject) && pause->btnResume &&
                 pause->btnResume->interactable)
            pause->btnResume->onClick.Invoke();
        return;
    }
    if (!driving) {
        OnDisable();  // a pause releases what the keys held
        return;
    }

    // Held controls follow the keys' state, and only their changes are forwarded, so a mouse
    // holding the same on-screen control is not released by an idle keyboard.
    auto follow = [this](bool now, bool& held, const char* control) {
        if (now != held) {
            held = now;
            Hold(control, now);
        }
    };
    bool throttle =
        Either(KeyCode::Up, KeyCode::W) || Input::GetAxis(GamepadAxis::RightTrigger) > 0.4f;
    bool brake =
        Either(KeyCode::Down, KeyCode::S) || Input::GetAxis(GamepadAxis::LeftTrigger) > 0.4f;
    bool left = Either(KeyCode::Left, KeyCode::A) || Input::GetButton(GamepadButton::DpadLeft);
    bool right = Either(KeyCode::Right, KeyCode::D) || Input::GetButton(GamepadButton::DpadRight);
    bool boost = Input::GetKey(KeyCode::Space) || Input::GetButton(GamepadButton::South);
    follow(throttle, throttleHeld_, "btnThrottleG");
    follow(brake, brakeHeld_, "btnBrakeG");
    follow(left, leftHeld_, "btnSteerLeft");
    follow(right, rightHeld_, "btnSteerRight");
    follow(boost, boostHeld_, "btnFull");
    TurnWheel(left, right);

    if (Input::GetKeyDown(KeyCode::H) || Input::GetButtonDown(GamepadButton::North))
        hud->OnBtnHornClick();
    if (Input::GetKeyDown(KeyCode::C) || Input::GetButtonDown(GamepadButton::West))
        hud->OnBtnCameraClick();
}

void RaceKeys::OnDisable() {
    TurnWheel(false, false);
    auto release = [this](bool& held, const char* control) {
        if (held) {
            held = false;
            Hold(control, false);
        }
    };
    release(throttleHeld_, "btnThrottleG");
    release(brakeHeld_, "btnBrakeG");
    release(leftHeld_, "btnSteerLeft");
    release(rightHeld_, "btnSteerRight");
    release(boostHeld_, "btnFull");
}
