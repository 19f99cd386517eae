#pragma once
// Everything a windowed frame needs, in one object: the window, the scene renderer, the
// interface painter, input devices and OpenAL sound. Run() drives it in a loop; tests drive it
// frame by frame on the engine's virtual clock and read back the pixels.

#include <memory>
#include <string>

#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Window.h"

namespace engine::desktop {

class DesktopInput;
class ImGuiLayer;
class OpenAlAudio;
class SceneRenderer;
class UiPainter;

struct FrontendOptions {
    WindowOptions window;
    bool audio = true;
    std::string recordAudioPath;  // the wave writer records to this file instead of playing
};

class Frontend {
  public:
    Frontend();
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Opens window, GL, the painters and (optionally) sound; false when there is no display.
    bool Open(const FrontendOptions& options);
    // Stops sound and frees GPU objects; the window closes last.
    void Close();

    // Handles pending window and device events; false once the window was closed.
    bool PumpEvents();
    // One engine frame of dt seconds, then the sound update and the drawing (not yet shown).
    void Frame(double dt);
    // The sound update and the drawing after frames the caller ticked itself.
    void Refresh();
    // Draws the current scene without advancing the engine.
    void Draw();
    void Present();
    // What the last Draw() produced.
    Pixels Capture() const;
    // How long the last Draw() spent handing the scene, then the interface, to the GL (the
    // software renderer fills the pixels later, in Present()).
    struct DrawTimes {
        double sceneMs = 0;
        double interfaceMs = 0;
    };
    const DrawTimes& lastDraw() const { return lastDraw_; }

    Window& window() { return window_; }
    SceneRenderer& renderer() { return *renderer_; }
    OpenAlAudio& audio() { return *audio_; }
    ImGuiLayer& interfaceLayer() { return *imgui_; }

  private:
    Window window_;
    std::unique_ptr<OpenAlAudio> audio_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<ImGuiLayer> imgui_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<DesktopInput> input_;
    bool open_ = false;
    DrawTimes lastDraw_;
};

}  // namespace engine::desktop
