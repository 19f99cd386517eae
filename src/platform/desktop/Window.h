#pragma once
// The game window and its OpenGL 3.3 core context (SDL2 + libepoxy).

#include <string>

#include "platform/render/Texture.h"

struct SDL_Window;

namespace engine::desktop {

// Mesa's software renderer starts one drawing thread per CPU of the machine, even when the
// process may only run on a few. Unless LP_NUM_THREADS is already set, sets it to one more than
// the number of CPUs this process may use; Window::Open calls it before the first context.
// Returns the value LP_NUM_THREADS holds afterwards (empty when it could not tell).
std::string FollowAllowedCpus();

struct WindowOptions {
    std::string title = "Redline Highway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    TexturePtr icon;  // the window's icon (RGBA), none for the system's default
};

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false (with the reason logged) when no display or no GL 3.3.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void Swap();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Swap interval; false when the driver cannot honour it.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when it does not say).
    int refreshRate() const;

    // Drawable size in pixels (differs from window size on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Re-reads the drawable size after a resize and tells engine::Screen.
    void RefreshSize();

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInited_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int drawableW_ = 0, drawableH_ = 0;
};

}  // namespace engine::desktop
