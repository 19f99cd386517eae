#pragma once
// Dear ImGui as the interface painter: one context, DejaVu fonts baked at a few sizes, and a
// frame whose background draw list the interface painters fill. ImGui's own widgets are not
// used; the engine's interface tree and its input routing stay the source of truth.

struct SDL_Window;
struct ImFont;
struct ImDrawList;
union SDL_Event;

namespace engine::desktop {

class ImGuiLayer {
  public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(SDL_Window* window, void* glContext);
    void Shutdown();
    void ProcessEvent(const SDL_Event& event);

    void BeginFrame();
    ImDrawList* drawList() const;
    void EndFrame();  // renders what was drawn this frame

    // What the latest EndFrame sent to GL: draw calls and vertices.
    struct Stats {
        int drawCalls = 0;
        int vertices = 0;
    };
    Stats stats() const { return stats_; }

    // The baked font closest to a pixel size (bold or regular).
    ImFont* FontFor(float pixelSize, bool bold) const;

  private:
    void UploadFontAtlas();

    static constexpr int kSizes = 3;
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    unsigned fontTexture_ = 0;
    bool ready_ = false;
    Stats stats_;
};

}  // namespace engine::desktop
