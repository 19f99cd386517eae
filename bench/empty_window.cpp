// The memory floor of the windowed game: the same window and OpenGL context the game opens
// (same size, same software renderer and drawing threads), cleared and shown for a number of
// frames, with nothing of the game loaded. bench/memory_rss.sh compares its peak resident
// set with the game's.
//   empty_window [--frames N] [--width W] [--height H]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/Window.h"

int main(int argc, char** argv) {
    int frames = 600;
    engine::desktop::WindowOptions options;
    options.vsync = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--frames")
            frames = value;
        else if (flag == "--width")
            options.width = value;
        else if (flag == "--height")
            options.height = value;
        else {
            std::fprintf(stderr, "empty_window: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    engine::desktop::Window window;
    if (!window.Open(options)) {
        std::fprintf(stderr, "empty_window: no window\n");
        return 1;
    }
    for (int f = 0; f < frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Swap();
    }
    return 0;
}
