#include "platform/desktop/DesktopInput.h"

#include <SDL.h>

#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/Window.h"

namespace engine::desktop {

DesktopInput::DesktopInput(Window& window) : window_(window) {}

DesktopInput::~DesktopInput() = default;

bool DesktopInput::Pump(ImGuiLayer& imgui) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        imgui.ProcessEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    window_.RefreshSize();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                    window_.ToggleFullscreen();
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace engine::desktop
