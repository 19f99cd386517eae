#include "platform/desktop/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"

namespace engine::desktop {
namespace {

constexpr float kBakedSizes[] = {18.0f, 32.0f, 60.0f};
constexpr const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/",
                                     "/usr/share/fonts/dejavu/"};

// Latin, general punctuation, currency signs, arrows and geometric shapes.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF,
                           0x2190, 0x21FF, 0x2500, 0x25FF, 0x2600, 0x26FF, 0};

std::string FindFont(const char* file) {
    for (const char* dir : kFontDirs) {
        std::string path = std::string(dir) + file;
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return path;
    }
    return {};
}

}  // namespace

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    std::string regular = FindFont("DejaVuSans.ttf");
    std::string bold = FindFont("DejaVuSans-Bold.ttf");
    if (bold.empty())
        bold = regular;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        if (!regular.empty()) {
            regular_[i] =
                io.Fonts->AddFontFromFileTTF(regular.c_str(), kBakedSizes[i], &cfg, kRanges);
            bold_[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kBakedSizes[i], &cfg, kRanges);
        }
        if (!regular_[i] || !bold_[i]) {
            if (i == 0)
                Log::Warning("desktop: DejaVu fonts not found, using the built-in font");
            ImFont* fallback = io.Fonts->AddFontDefault();
            regular_[i] = regular_[i] ? regular_[i] : fallback;
            bold_[i] = bold_[i] ? bold_[i] : fallback;
        }
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("desktop: the interface painter did not start");
        return false;
    }
    ready_ = true;
    return true;
}

void ImGuiLayer::Shutdown() {
    if (!ImGui::GetCurrentContext())
        return;
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ready_ = false;
    }
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (ready_)
        ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

ImDrawList* ImGuiLayer::drawList() const {
    return ImGui::GetBackgroundDrawList();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontFor(float pixelSize, bool bold) const {
    int best = kSizes - 1;
    for (int i = 0; i < kSizes; ++i)
        if (kBakedSizes[i] >= pixelSize * 0.9f) {
            best = i;
            break;
        }
    return bold ? bold_[best] : regular_[best];
}

}  // namespace engine::desktop
