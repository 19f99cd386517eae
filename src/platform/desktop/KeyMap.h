#pragma once
// SDL key and controller codes to the engine's.

#include <SDL.h>

#include <string_view>

#include "platform/ui/Input.h"

namespace engine::desktop {

KeyCode KeyFromScancode(SDL_Scancode code);
GamepadButton GamepadButtonFromSdl(Uint8 button);
// SDL's names: keys by SDL_GetScancodeFromName (then SDL_GetKeyFromName), so "Left Shift" or
// "Keypad Enter" work; controller buttons by SDL_GameControllerGetButtonFromString ("a",
// "dpleft", "rightshoulder"). None / Count when SDL does not know the name.
KeyCode KeyFromSdlName(std::string_view name);
GamepadButton GamepadButtonFromSdlName(std::string_view name);

}  // namespace engine::desktop
