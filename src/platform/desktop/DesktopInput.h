#pragma once
// SDL events into the engine: window events (close, resize, F11), the mouse and touch as
// pointers for the interface, keys and a game controller as engine Input state.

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

  private:
    Window& window_;
};

}  // namespace engine::desktop
