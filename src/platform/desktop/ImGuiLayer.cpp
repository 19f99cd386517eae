#include "platform/desktop/ImGuiLayer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The whole font file; empty when it cannot be read.
std::vector<char> ReadFont(const std::string& path) {
    if (path.empty())
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

    // Each face is read once and baked at every size from that one copy (the atlas would
    // otherwise copy the file for each size and keep the copies).
    std::vector<char> regular = ReadFont(FindFont("DejaVuSans.ttf"));
    std::vector<char> boldFile = ReadFont(FindFont("DejaVuSans-Bold.ttf"));
    std::vector<char>& bold = boldFile.empty() ? regular : boldFile;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    auto add = [&](std::vector<char>& file, float size) -> ImFont* {
        if (file.empty())
            return nullptr;
        return io.Fonts->AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()), size,
                                              &cfg, kRanges);
    };
    for (int i = 0; i < kSizes; ++i) {
        regular_[i] = add(regular, kBakedSizes[i]);
        bold_[i] = add(bold, kBakedSizes[i]);
        if (!regular_[i] || !bold_[i]) {
            if (i == 0)
                Log::Warning("desktop: DejaVu fonts not found, using the built-in font");
            ImFont* fallback = io.Fonts->AddFontDefault();
            regular_[i] = regular_[i] ? regular_[i] : fallback;
            bold_[i] = bold_[i] ? bold_[i] : fallback;
        }
    }
    // The files stay this function's: the atlas bakes the glyphs now and forgets its inputs.
    for (ImFontConfig& font : io.Fonts->ConfigData)
        if (font.FontData == regular.data() || font.FontData == bold.data())
            font.FontDataOwnedByAtlas = false;
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    io.Fonts->Build();
    io.Fonts->ClearInputData();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("desktop: the interface painter did not start");
        return false;
    }
    UploadFontAtlas();
    io.Fonts->ClearTexData();  // the renderer has the atlas now
    ready_ = true;
    return true;
}

void ImGuiLayer::UploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    // The backend's own device objects would bake the atlas into a four-byte copy (white plus
    // coverage), kept on the CPU and again by the software renderer. It builds them here from
    // a stand-in atlas holding only the small built-in font, whose texture is dropped at once.
    ImFontAtlas standIn;
    ImFontAtlas* fonts = io.Fonts;
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;

    // The glyph coverage as one byte a pixel, sampled as white with that coverage as alpha:
    // what the four-byte copy held, a quarter of the size.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
    fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

void ImGuiLayer::Shutdown() {
    if (!ImGui::GetCurrentContext())
        return;
    if (fontTexture_) {
        glDeleteTextures(1, &fontTexture_);
        fontTexture_ = 0;
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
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
    ImDrawData* data = ImGui::GetDrawData();
    stats_ = {};
    for (int i = 0; data && i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        for (const ImDrawCmd& cmd : list->CmdBuffer)
            stats_.drawCalls += cmd.UserCallback == nullptr && cmd.ElemCount > 0 ? 1 : 0;
        stats_.vertices += list->VtxBuffer.Size;
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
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
