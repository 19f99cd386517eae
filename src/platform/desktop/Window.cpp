#include "platform/desktop/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Host.h"
#include "platform/ui/UI.h"

namespace engine::desktop {
namespace {

// Mesa unloads its driver when the display closes; memory it keeps until exit then shows up
// under leak checkers as "unknown module" and cannot be told apart from ours. Keeping the
// already-loaded driver modules resident (RTLD_NODELETE) keeps their names in the reports.
void PinGraphicsDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::string FollowAllowedCpus() {
    if (const char* set = std::getenv("LP_NUM_THREADS"))
        return set;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return {};
    const int count = CPU_COUNT(&cpus);
    if (count <= 0)
        return {};
    // One drawing thread more than the CPUs: a frame waits for its slowest thread, and with
    // exactly one a CPU, the one that shares its CPU with the game's own thread or the X server
    // finishes late on every few frames (on two CPUs at 1280x720, one frame in eight took
    // 20 ms against 12). A third share lets the other threads take up the slack.
    const std::string value = std::to_string(count + 1);
    setenv("LP_NUM_THREADS", value.c_str(), 0);
    return value;
}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    FollowAllowedCpus();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("desktop: no video: ") + SDL_GetError());
        return false;
    }
    videoInited_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        Log::Error(std::string("desktop: cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (options.icon && options.icon->width > 0 && options.icon->height > 0) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            options.icon->pixels.data(), options.icon->width, options.icon->height, 32,
            options.icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error(std::string("desktop: no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) {
        Log::Error("desktop: OpenGL 3.3 is required");
        Close();
        return false;
    }
    PinGraphicsDrivers();
    // With a window up, web pages and the clipboard go through SDL (the desktop's own handlers).
    Host::SetUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    Host::SetClipboardHandler(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    fullscreen_ = options.fullscreen;
    SetVsync(options.vsync);
    RefreshSize();
    return true;
}

void Window::Close() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        Host::SetUrlHandler({});
        Host::SetClipboardHandler({});
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInited_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInited_ = false;
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

bool Window::SetVsync(bool on) {
    // Adaptive sync first (tears instead of stalling when late), then plain vsync.
    bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
                 : SDL_GL_SetSwapInterval(0) == 0;
    vsync_ = on && ok;
    return ok;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ > 0 && drawableH_ > 0)
        Screen::SetSize(drawableW_, drawableH_);
}

}  // namespace engine::desktop
