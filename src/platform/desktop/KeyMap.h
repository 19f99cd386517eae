#pragma once
// SDL key and controller codes to the engine's.

#include <SDL.h>

#include "platform/ui/Input.h"

namespace engine::desktop {

KeyCode KeyFromScancode(SDL_Scancode code);
GamepadButton GamepadButtonFromSdl(Uint8 button);

}  // namespace engine::desktop
