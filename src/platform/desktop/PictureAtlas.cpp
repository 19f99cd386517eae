/*
 * Packs small pictures into one square GL texture. Place only reserves room on the CPU; Upload
 * then writes the pixels there, going through BorderedPixels and a reused scratch buffer. Upload
 * does not check the spot, so it must be one that Place marked as placed.
 */
#include "platform/desktop/PictureAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace engine::desktop {

ShelfPacker::Spot ShelfPacker::Place(int w, int h) {
    const int pw = w + 2 * border_, ph = h + 2 * border_;
    if (w <= 0 || h <= 0 || pw > size_ || ph > size_)
        return {};
    if (x_ + pw > size_) {  // the shelf is full: a new one below it
        // With size 1024 and border 1, a 256-wide picture takes 258 columns: three reach 774, a
        // fourth would reach 1032 and starts a new shelf.
        y_ += shelf_;
        x_ = shelf_ = 0;
    }
    if (y_ + ph > size_)
        return {};
    Spot s{x_ + border_, y_ + border_, true};
    x_ += pw;
    shelf_ = std::max(shelf_, ph);
    return s;
}

void BorderedPixels(const Texture& texture, std::vector<std::uint8_t>& out) {
    const int w = texture.width, h = texture.height, bw = w + 2;
    out.resize(static_cast<size_t>(bw) * (h + 2) * 4);
    for (int y = -1; y <= h; ++y) {
        // Rows -1 and h reuse the nearest picture row, which fills the corners too; the picture
        // must be at least 1x1.
        const int sy = std::clamp(y, 0, h - 1);
        const std::uint8_t* src = texture.pixels.data() + static_cast<size_t>(sy) * w * 4;
        std::uint8_t* dst = out.data() + static_cast<size_t>(y + 1) * bw * 4;
        std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + static_cast<size_t>(w + 1) * 4, src + static_cast<size_t>(w - 1) * 4, 4);
    }
}

PictureAtlas::~PictureAtlas() {
    Destroy();
}

void PictureAtlas::Upload(ShelfPacker::Spot spot, const Texture& texture) {
    if (!id_) {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Only level 0 exists, so GL's default mipmapped filter would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    BorderedPixels(texture, scratch_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Starts one texel before the spot, on the border the packer reserved.
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x - 1, spot.y - 1, texture.width + 2, texture.height + 2,
                    GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

void PictureAtlas::Destroy() {
    if (id_)
        glDeleteTextures(1, &id_);
    id_ = 0;
    // Earlier places are meaningless once their texture is gone.
    packer_.Reset();
}

}  // namespace engine::desktop
