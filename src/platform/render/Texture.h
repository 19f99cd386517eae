#pragma once
// Decoded pictures (RGBA8), from files, bytes or drawn in code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, rows top to bottom
    std::string name;
    unsigned version = 0;  // bump after editing pixels

    bool empty() const { return width <= 0 || height <= 0; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
