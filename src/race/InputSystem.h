#pragma once
// Driver input: turns the active control scheme (tilt, on-screen buttons or the on-screen
// wheel) into steering, throttle and brake, and hands them to the vehicle once per physics
// step. Held states (arrows, pedals) live here, not in the HUD.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"

class LineCarControl;
class SteeringWheel;

enum class InputType : std::int32_t { Keyboard = 0, Mobile = 1 };

class InputSystem : public engine::Component {
  public:
    static InputSystem* Instance;

    InputType controllType = InputType::Mobile;
    LineCarControl* lineCarControl = nullptr;
    float motorInput = 0;
    float steerInput = 0;
    std::int32_t handBrake = 0;
    SteeringWheel* steeringWheel = nullptr;
    bool sWheelControl = false;
    bool accelInput = false;
    bool arrowInput = false;
    engine::GameObject* wControll = nullptr;
    engine::GameObject* aControll = nullptr;
    engine::GameObject* gControll = nullptr;
    float accelSensibility = 10;
    float accelSmooth = 0.5f;
    engine::Vector3 curAc;
    float GetAxisH = 0;
    bool left = false;
    bool right = false;
    // The steering of the tilt and wheel schemes is given for this frame (a replay plays it):
    // it is not worked out of the device's tilt or the on-screen wheel.
    bool steerGiven = false;

    ~InputSystem() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SwitchController(int i);
    void Accel(bool state);
    void Brake(bool state);
    void Throttle();
    void ThrottleRelease();
    void Steer(bool state);
    void SteerRelease();
};
