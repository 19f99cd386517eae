#pragma once
// Device input as plain state: keyboard keys, the mouse buttons, device acceleration and one
// game controller. The desktop layer (or a test, or the automation runner) feeds events through
// the Set* calls; game code only reads. "Down" and "Up" are true during the frame after the
// change (up to the end of that frame's updates), "held" while the key is down.
//
// Acceleration is in units of g as a phone reports it (x to the right of the screen, a device
// lying flat reads (0, 0, -1)). Without a sensor it is emulated from the controller's left
// stick or the arrow keys (A/D too): full deflection tilts by `emulatedTilt` g sideways.

#include <cstdint>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {

enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Count
};

enum class GamepadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,  // A, B, X, Y on most pads
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

namespace Input {

// Reading.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();
bool anyKeyDown();
// By name ("Left", "A", "Space", "Escape", "F11", "1"); an unknown name reads false.
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);

bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();  // screen pixels, y up from the bottom

Vector3 acceleration();

bool gamepadConnected();
float GetAxis(GamepadAxis axis);  // sticks -1..1 (y up positive), triggers 0..1
bool GetButton(GamepadButton button);
bool GetButtonDown(GamepadButton button);
bool GetButtonUp(GamepadButton button);
// No key and no gamepad button is held, and none went down or up this frame (the mouse and the
// axes aside): every GetKey/GetKeyDown/GetKeyUp/GetButton... reads false.
bool keysAndButtonsIdle();

// Feeding (desktop layer, tests, automation).
void SetKey(KeyCode key, bool down);
bool SetKey(std::string_view name, bool down);  // false for an unknown name
void SetMouseButton(int button, bool down);
void SetMousePosition(Vector2 screenPos);
// A real sensor reading; from then on acceleration() reports it until ClearAcceleration().
void SetAcceleration(Vector3 g);
void ClearAcceleration();
// Sideways tilt (in g) that full stick or an arrow key emulates; 0 turns emulation off.
float emulatedTilt();
void emulatedTilt(float g);
void SetGamepadConnected(bool connected);
void SetAxis(GamepadAxis axis, float value);
void SetButton(GamepadButton button, bool down);

// Releases everything (window focus lost).
void ReleaseAll();

// Key names, for settings files and scripts.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);
// Controller button names ("South", "DpadLeft"); Count for an unknown name.
GamepadButton ButtonFromName(std::string_view name);
std::string_view ButtonName(GamepadButton button);
// The window layer adds its own spellings (SDL's key and controller button names): they are
// tried when the engine's own names do not match. Null leaves only the engine's names.
using KeyNameLookup = KeyCode (*)(std::string_view name);
using ButtonNameLookup = GamepadButton (*)(std::string_view name);
void SetNameLookups(KeyNameLookup keys, ButtonNameLookup buttons);

namespace detail {
void EndFrame();  // clears the frame's down/up edges
void Reset();
}  // namespace detail

}  // namespace Input
}  // namespace engine
