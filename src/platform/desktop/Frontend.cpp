/*
 * Owns the parts of a windowed frame and fixes the order in which they start, draw and stop. Open
 * brings up sound, then the window, then the two GL users, and last the painter and input that
 * depend on them; Close takes them down with the window last. In between, a caller pumps events,
 * calls Frame (or Refresh after its own ticks) and then Present. open_ is set only once Open has
 * fully succeeded, and drawing and presenting do nothing without it.
 */
#include "platform/desktop/Frontend.h"

#include <imgui.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/OpenAlAudio.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiPainter.h"

namespace engine::desktop {

void LinkLeakSuppressions();

Frontend::Frontend()
    : audio_(std::make_unique<OpenAlAudio>()),
      renderer_(std::make_unique<SceneRenderer>()),
      imgui_(std::make_unique<ImGuiLayer>()) {
    LinkLeakSuppressions();
}

Frontend::~Frontend() {
    Close();
}

bool Frontend::Open(const FrontendOptions& options) {
    // Sound first: the wave writer must be chosen before OpenAL opens its device.
    if (options.audio || !options.recordAudioPath.empty())
        audio_->Open(options.recordAudioPath);
    if (!window_.Open(options.window)) {
        audio_->Close();
        return false;
    }
    if (!renderer_->Init() || !imgui_->Init(window_.sdlWindow(), window_.glContext())) {
        // open_ is still false here, so Close goes by window_.isOpen() to undo a partial start.
        Close();
        return false;
    }
    painter_ = std::make_unique<UiPainter>(*imgui_);
    input_ = std::make_unique<DesktopInput>(window_);
    open_ = true;
    return true;
}

void Frontend::Close() {
    if (audio_)
        audio_->Close();
    input_.reset();
    if (painter_)
        painter_->textures().Clear();
    painter_.reset();
    if (window_.isOpen()) {
        renderer_->Shutdown();
        imgui_->Shutdown();
    }
    window_.Close();
    open_ = false;
}

bool Frontend::PumpEvents() {
    return input_ ? input_->Pump(*imgui_) : false;
}

void Frontend::Frame(double dt) {
    Engine::Get().Tick(dt);
    Refresh();
}

void Frontend::Refresh() {
    audio_->Update();
    Draw();
}

void Frontend::Draw() {
    if (!open_)
        return;
    using Clock = std::chrono::steady_clock;
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const auto start = Clock::now();
    renderer_->Render(w, h);
    const auto sceneDone = Clock::now();
    imgui_->BeginFrame();
    // Converts drawable pixels to ImGui's units: a display 1280 wide over a 2560-pixel drawable
    // gives 0.5. A zero width falls back to 1 to avoid dividing by zero.
    float toPoint = w > 0 ? ImGui::GetIO().DisplaySize.x / static_cast<float>(w) : 1.0f;
    painter_->Paint(*imgui_->drawList(), static_cast<float>(h), toPoint);
    imgui_->EndFrame();
    lastDraw_.sceneMs = std::chrono::duration<double, std::milli>(sceneDone - start).count();
    lastDraw_.interfaceMs =
        std::chrono::duration<double, std::milli>(Clock::now() - sceneDone).count();
}

void Frontend::Present() {
    if (open_)
        window_.Swap();
}

Pixels Frontend::Capture() const {
    return ReadFramebuffer(window_.drawableWidth(), window_.drawableHeight());
}

}  // namespace engine::desktop
