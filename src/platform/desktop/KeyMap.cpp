/*
 * Translates SDL's keyboard and controller codes, or SDL's names for them, into the engine's
 * enums. The two name functions first let SDL resolve the text to a code and then pass it through
 * the same code functions used for numeric input, so a name and its code cannot map differently.
 * Keys without a mapping become KeyCode::None and buttons become GamepadButton::Count, and callers
 * must expect both.
 */
#include "platform/desktop/KeyMap.h"

#include <string>

namespace engine::desktop {

// The three range checks depend on SDL's scancodes and the engine's KeyCode values running
// consecutively in the same order. SDL_SCANCODE_C, for example, is two past A and so becomes
// KeyCode::A + 2. Reordering or inserting engine keys inside those runs would shift the results
// without a compile error.
KeyCode KeyFromScancode(SDL_Scancode code) {
    // Physical positions: WASD stays WASD on any keyboard layout.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // The run stops at 9 because SDL places 0 after 9 rather than before 1; the switch below
    // handles 0 by itself.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        // Both Enter keys give the same engine key, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        // Covers every scancode not listed, such as Caps Lock or F13.
        default:
            return KeyCode::None;
    }
}

// Face buttons are named by position, following SDL's layout in which A is the bottom button and Y
// the top one.
GamepadButton GamepadButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            // Count doubles as the "no such button" result, so check for it before using the value
            // as an index.
            return GamepadButton::Count;
    }
}

// None has two causes: SDL does not know the name, or it does but KeyFromScancode has no entry for
// that key, as with "CapsLock".
KeyCode KeyFromSdlName(std::string_view name) {
    // A string_view need not end in a zero byte, which SDL's C functions require, hence the copy.
    const std::string text(name);
    SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
        // This second lookup goes through the current keyboard layout, since it finds the physical
        // key that produces the named character; names matched by the first lookup do not depend
        // on it.
        if (key != SDLK_UNKNOWN)
            code = SDL_GetScancodeFromKey(key);
    }
    return code == SDL_SCANCODE_UNKNOWN ? KeyCode::None : KeyFromScancode(code);
}

GamepadButton GamepadButtonFromSdlName(std::string_view name) {
    const std::string text(name);
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(text.c_str());
    // The invalid value is negative, so it is caught before the cast to an unsigned byte; the
    // result matches what GamepadButtonFromSdl gives for a button it has no case for.
    return b == SDL_CONTROLLER_BUTTON_INVALID ? GamepadButton::Count
                                              : GamepadButtonFromSdl(static_cast<Uint8>(b));
}

}  // namespace engine::desktop
