#include "screens/RaceKeys.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vector.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIInput.h"
#include "race/InputSystem.h"
#include "race/SteeringWheel.h"
#include "screens/ControlBindings.h"
#include "screens/ControlsViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/PauseViewPresenter.h"

using engine::GamepadAxis;
using engine::UIInput;
namespace Input = engine::Input;

namespace {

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
    using A = ControlAction;
    // The table is looked up once a frame, not once an action.
    const ControlBindings::Table& bound = ControlBindings::InForce();
    auto of = [&bound](A action) -> const ControlBinding& {
        return bound[static_cast<size_t>(action)];
    };
    // The controls page takes the keys while it is up: the Escape that closes it (or cancels a
    // wait) does not also close the settings under it.
    // With no key or pad button held, pressed or let go, no binding reads down.
    const bool idle = Input::keysAndButtonsIdle();
    if (!idle && !ControlsViewPresenter::OwnsKeys()) {
        if (ControlBindings::Pressed(of(A::Pause))) {
            if (pause)
                ClickFirst({hud->btnPause, pause->btnCloseSet, pause->btnResume});
            else
                ClickFirst({hud->btnPause});
        }
        if (ControlBindings::Pressed(of(A::Horn)))
            ClickFirst({hud->btnHorn});
        if (ControlBindings::Pressed(of(A::Camera)))
            ClickFirst({hud->btnCamera});
    }

    const bool throttle = (!idle && ControlBindings::Held(of(A::Throttle))) ||
                          Input::GetAxis(GamepadAxis::RightTrigger) > 0.4f;
    const bool brake = (!idle && ControlBindings::Held(of(A::Brake))) ||
                       Input::GetAxis(GamepadAxis::LeftTrigger) > 0.4f;
    const bool left = !idle && ControlBindings::Held(of(A::SteerLeft));
    const bool right = !idle && ControlBindings::Held(of(A::SteerRight));
    const bool boost = !idle && ControlBindings::Held(of(A::Boost));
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
