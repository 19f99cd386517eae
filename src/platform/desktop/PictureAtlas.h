#pragma once
// One shared GL texture for the interface's small pictures and the plain-colour white, so the
// draw list can run consecutive pictures, plates and icons as one draw call. Each picture is
// placed on shelves with a one-texel border that repeats its edge texels: a bilinear sample at
// the picture's edge reads what clamping to the edge of its own texture would.

#include <vector>

#include "platform/render/Texture.h"

namespace engine::desktop {

// Shelves of a square of `size` texels: pictures go left to right on the current shelf, a new
// shelf opens below when one does not fit. Every place keeps `border` texels clear all round.
class ShelfPacker {
  public:
    struct Spot {
        int x = 0, y = 0;  // the picture's first texel, inside its border
        bool placed = false;
    };
    ShelfPacker(int size, int border) : size_(size), border_(border) {}
    Spot Place(int w, int h);
    void Reset() { x_ = y_ = shelf_ = 0; }
    int size() const { return size_; }

  private:
    int size_, border_;
    int x_ = 0, y_ = 0, shelf_ = 0;  // the current shelf's next free column, its top, height
};

// A picture with its edge texels repeated once round it: (w + 2) x (h + 2) RGBA texels, rows
// top to bottom, into `out` (its capacity reused).
void BorderedPixels(const Texture& texture, std::vector<std::uint8_t>& out);

class PictureAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kMaxSide = 256;  // larger pictures keep a texture of their own

    PictureAtlas() = default;
    ~PictureAtlas();
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    static bool Takes(const Texture& texture) {
        return texture.width <= kMaxSide && texture.height <= kMaxSide;
    }
    // A place for a w x h picture; not placed when the atlas is full.
    ShelfPacker::Spot Place(int w, int h) { return packer_.Place(w, h); }
    // Copies the picture (with its border) to its place, making the GL texture on first use.
    void Upload(ShelfPacker::Spot spot, const Texture& texture);
    // Forgets every place (the texels stay until pictures are placed over them).
    void Reset() { packer_.Reset(); }
    void Destroy();
    unsigned id() const { return id_; }

  private:
    ShelfPacker packer_{kSize, 1};
    unsigned id_ = 0;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine::desktop
