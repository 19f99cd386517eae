/*
 * Turns what GL has just drawn into a PNG: the back buffer is read into a block of RGBA bytes,
 * which a second step hands to stb_image_write. The read needs a current GL context and has to
 * come before the buffers are swapped, since a swap leaves the back buffer undefined.
 */
#include "platform/desktop/Screenshot.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/core/Log.h"

// Static so the writer cannot clash with another copy linked into the game.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::desktop {

Pixels ReadFramebuffer(int width, int height) {
    Pixels out;
    // A size of zero or less yields an empty result, which SavePng then refuses.
    if (width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first: at height 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;  // the window is opaque whatever the interface blended into alpha
    return out;
}

bool SavePng(const Pixels& pixels, const std::string& path) {
    if (pixels.rgba.empty() || !stbi_write_png(path.c_str(), pixels.width, pixels.height, 4,
                                               pixels.rgba.data(), pixels.width * 4)) {
        Log::Error("desktop: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace engine::desktop
