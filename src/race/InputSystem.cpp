/*
 * Collects steering, throttle and brake in steerInput, motorInput and handBrake, and passes them
 * to the car in the physics step. Pedal and steer calls write these fields as events arrive,
 * Update refreshes the steering each frame from the active scheme, and FixedUpdate only reads
 * them. Update and FixedUpdate do nothing until a car is attached.
 */
#include "race/InputSystem.h"

#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "race/SteeringWheel.h"

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

InputSystem* InputSystem::Instance = nullptr;

InputSystem::~InputSystem() {
    if (Instance == this)
        Instance = nullptr;
}

void InputSystem::Awake() {
    Instance = this;
}

void InputSystem::Start() {
    controllType = InputType::Mobile;
}

// All three flags are cleared first, so one scheme at most is on afterwards; an index outside 0 to
// 2 leaves none on and the panels unchanged.
void InputSystem::SwitchController(int i) {
    sWheelControl = accelInput = arrowInput = false;
    auto show = [](engine::GameObject* go, bool on) {
        if (go)
            go->SetActive(on);
    };
    switch (i) {
        case 2:
            show(wControll, true);
            show(aControll, false);
            show(gControll, false);
            sWheelControl = true;
            break;
        case 1:
            show(wControll, false);
            show(aControll, true);
            show(gControll, false);
            arrowInput = true;
            break;
        case 0:
            show(wControll, false);
            show(aControll, false);
            show(gControll, true);
            accelInput = true;
            break;
        default:
            break;
    }
}

void InputSystem::Update() {
    if (!lineCarControl)
        return;
    const float dt = engine::Time::deltaTime();
    if (accelInput && !steerGiven) {
        // The device's acceleration in g (emulated from a stick or the arrow keys on desktops).
        curAc = engine::Vector3::Lerp(curAc, engine::Input::acceleration(), dt / accelSmooth);
        // With the default sensitivity of 10, a smoothed sideways reading of 0.1 g is already full
        // lock.
        GetAxisH = Clamp(curAc.x * accelSensibility, -1.0f, 1.0f);
        steerInput = GetAxisH;
    }
    if (sWheelControl && steeringWheel && !steerGiven)
        steerInput = steeringWheel->GetClampedValue();
    if (arrowInput) {
        // The clamp to the left half drops any right steering at once, so the wheel needn't unwind
        // through zero. From the centre, full lock takes 0.2 s.
        if (left)
            steerInput = Clamp(steerInput - 5 * dt, -1.0f, 0.0f);
        if (right)
            steerInput = Clamp(steerInput + 5 * dt, 0.0f, 1.0f);
        if (!left && !right)
            steerInput = Lerp(steerInput, 0.0f, 5 * dt);
    }
}

void InputSystem::FixedUpdate() {
    if (!lineCarControl)
        return;
    // Before the start the car still gets a Move each step, with zero input, so its motion, revs
    // and needles stay up to date while the pedals are ignored.
    if (GameMgr::Instance && GameMgr::Instance->start)
        lineCarControl->Move(steerInput, motorInput, handBrake);
    else
        lineCarControl->Move(0, 0, 0);
}

void InputSystem::Accel(bool state) {
    motorInput = state ? 1.0f : 0.0f;
}

void InputSystem::Brake(bool state) {
    handBrake = state ? 1 : 0;
    if (GameMgr::Instance)
        GameMgr::Instance->SetCarRearLight(state);
}

void InputSystem::Throttle() {
    motorInput = 1;
}

void InputSystem::ThrottleRelease() {
    if (controllType == InputType::Mobile)
        motorInput = 0;
}

void InputSystem::Steer(bool state) {
    steerInput = Lerp(steerInput, state ? 1.0f : -1.0f, 10 * engine::Time::deltaTime());
}

void InputSystem::SteerRelease() {
    if (controllType == InputType::Mobile)
        steerInput = 0;
}
