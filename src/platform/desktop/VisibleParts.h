#pragma once
// Where a picture has any opacity, as a few rectangles: a ring or a round face covers a small
// part of its square, and the software rasteriser blends every pixel a quad covers, clear or
// not. Painting only these rectangles draws the same picture.

#include <vector>

#include "platform/render/Texture.h"

namespace engine::desktop {

// Texture coordinates: u right, v down from the top row.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool operator==(const UvRect&) const = default;
};

// Rectangles, not overlapping, that hold every texel a bilinear sample of a visible texel
// reads: the picture is cut into bands of `band` rows, and each band keeps the runs of columns
// within a texel of one with any opacity in the band or a row next to it. Runs closer than
// `gap` columns join; a band with the same runs as the one above extends it. Empty for a
// picture that is clear all over (or has no pixels).
std::vector<UvRect> VisibleParts(const Texture& texture, int band = 8, int gap = 8);

// What the painter fills: the parts where they leave out at least half of the box around them,
// else that box alone. Each rectangle costs the software renderer two triangles to set up on
// the game's thread; only a ring's or a thin shape's parts save more pixels than that costs.
std::vector<UvRect> PaintedParts(const Texture& texture);

}  // namespace engine::desktop
