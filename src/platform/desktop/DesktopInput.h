#pragma once
// SDL events into the engine: window events (close, resize, F11 and the game's full-screen
// wish), the mouse and touch as interface pointers, keys and one game controller as engine
// Input state (sticks, triggers, buttons and its accelerometer as device tilt).

#include <SDL.h>

namespace engine::desktop {

class ImGuiLayer;
class Window;

class DesktopInput {
  public:
    explicit DesktopInput(Window& window);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // Handles every pending event; false when the player closed the window.
    bool Pump(ImGuiLayer& imgui);
    // One event (public so tests can feed synthetic ones).
    bool Handle(const SDL_Event& e);

  private:
    void OpenController(int deviceIndex);
    void CloseController();
    // Window coordinates (y down) to engine screen pixels (y up).
    float ToScreenX(float x) const;
    float ToScreenY(float y) const;

    Window& window_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
    bool controllerSubsystem_ = false;
};

}  // namespace engine::desktop
