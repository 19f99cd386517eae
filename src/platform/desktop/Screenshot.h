#pragma once
// Reading back what the GL drew and saving it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// The current framebuffer's colour (back buffer), flipped to top-down rows.
Pixels ReadFramebuffer(int width, int height);
// False (with a log line) when the file cannot be written.
bool SavePng(const Pixels& pixels, const std::string& path);

}  // namespace engine::desktop
