/*
 * Draws the game's menu, race and icon textures in code, from shapes described by signed distance:
 * negative inside, zero on the outline, positive outside. A picture function gives Paint a shader;
 * for each pixel the shader measures its shapes, Cover turns distance into opacity, and Over
 * stacks the coloured layers from back to front. Shapes combine by arithmetic: min joins two, max
 * with a negated distance cuts one out of another, and abs(d) minus a width leaves an outline.
 * Apart from GameIcon, the public functions keep their textures in function statics, painted on
 * first call, so all callers share the same pixels.
 */
#include "content/GaragePictures.h"
#include "content/HudPictures.h"
#include "content/SelfAdsPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace content::pictures {

namespace {

// Colour with straight alpha: r, g and b are not multiplied by a. Channels may go above 1 while a
// shader works, because Paint clamps them when it writes the bytes.
struct Rgba {
    float r, g, b, a;
};

// Paints a picture pixel by pixel from a shader over u, v in 0..1 (v down), blending each
// result over what is there. A run nobody watches gets the picture's size, left clear.
engine::TexturePtr Paint(int w, int h, const std::function<Rgba(float u, float v)>& shader) {
    auto tex = std::make_shared<engine::Texture>(w, h);
    // The check happens at paint time, so a picture first asked for while DrawPictures() is false
    // stays clear in its static for the rest of the run.
    if (!DrawPictures())
        return tex;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre, so u and v never reach exactly 0 or 1; in a 64-pixel
            // picture the first column is u = 0.0078.
            const Rgba c = shader((x + 0.5f) / w, (y + 0.5f) / h);
            // Four bytes per pixel, row by row from the top. The cast comes before the
            // multiplication so the whole index is computed as size_t rather than int.
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            // Clamping first keeps a brightened channel such as 1.2 from overflowing the byte;
            // adding 0.5 rounds to nearest, so 0.5 becomes 128.
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            tex->pixels[i] = byte(c.r);
            tex->pixels[i + 1] = byte(c.g);
            tex->pixels[i + 2] = byte(c.b);
            tex->pixels[i + 3] = byte(c.a);
        }
    return tex;
}

// Source-over blending for straight alpha. The weighted colours are divided by the resulting
// alpha, so a half-opaque layer over nothing keeps its full colour at alpha 0.5 instead of
// darkening.
Rgba Over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    // Both layers are fully clear here, and the division by a below would be 0 / 0.
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Soft-edged coverage of a signed distance (negative inside), in picture units.
float Cover(float distance, float edge = 0.02f) {
    // The ramp is centred on the outline and is edge wide: with 0.02, a distance of -0.01 gives 1,
    // 0 gives 0.5 and 0.01 gives 0.
    return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

float Circle(float u, float v, float cx, float cy, float r) {
    return std::hypot(u - cx, v - cy) - r;
}

// Takes half width and half height. The larger of the two overshoots is exact beside an edge but
// less than the true distance past a corner, which keeps the corners square.
float Box(float u, float v, float cx, float cy, float hw, float hh) {
    const float dx = std::abs(u - cx) - hw, dy = std::abs(v - cy) - hh;
    return std::max(dx, dy);
}

float Star(float u, float v, float cx, float cy, float r) {
    const float dx = u - cx, dy = v - cy;
    const float angle = std::atan2(dy, dx);
    const float wave = 0.5f + 0.5f * std::cos(5 * (angle + 1.5708f));
    return std::hypot(dx, dy) - r * (0.5f + 0.5f * wave);
}

Rgba Shade(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Scales the alpha already there rather than replacing it, so a colour at 0.8 under a coverage of
// 0.5 ends at 0.4.
Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

const Rgba kGoldFace{1.0f, 0.8f, 0.2f, 1};
const Rgba kClear{0, 0, 0, 0};

// Paints a darker rim, a face at 0.8 of the radius and an upright bar, each over the last, so the
// order matters. The coin is laid over `under`, which lets Prize pile coins on a background.
Rgba CoinAt(float u, float v, float cx, float cy, float r, Rgba under) {
    Rgba c = Over(WithAlpha(Shade(kGoldFace, 0.75f), Cover(Circle(u, v, cx, cy, r))), under);
    c = Over(WithAlpha(kGoldFace, Cover(Circle(u, v, cx, cy, r * 0.8f))), c);
    return Over(WithAlpha(Shade(kGoldFace, 0.8f), Cover(Box(u, v, cx, cy, r * 0.12f, r * 0.45f))),
                c);
}

Rgba TicketAt(float u, float v, Rgba under) {
    const Rgba face{0.95f, 0.3f, 0.45f, 1};
    float d = Box(u, v, 0.5f, 0.5f, 0.42f, 0.26f);
    // The notch centres, 0.08 and 0.92, lie on the box's left and right edges (0.5 minus and plus
    // 0.42), so each circle bites out a half disc. Moving or resizing the box means moving them
    // too.
    d = std::max(d, -Circle(u, v, 0.08f, 0.5f, 0.09f));
    d = std::max(d, -Circle(u, v, 0.92f, 0.5f, 0.09f));
    Rgba c = Over(WithAlpha(face, Cover(d)), under);
    // Dashes repeat every 0.1 of v, drawn for the first half of each step: 0.30 to 0.35 is white,
    // 0.35 to 0.40 is not.
    const bool dash = std::fmod(v * 10, 1.0f) < 0.5f;
    return Over(WithAlpha({1, 1, 1, 0.8f}, dash ? Cover(Box(u, v, 0.68f, 0.5f, 0.012f, 0.2f)) : 0),
                c);
}

}  // namespace

engine::TexturePtr Coin() {
    static const auto tex =
        Paint(64, 64, [](float u, float v) { return CoinAt(u, v, 0.5f, 0.5f, 0.46f, kClear); });
    return tex;
}

engine::TexturePtr Ticket() {
    static const auto tex = Paint(64, 64, [](float u, float v) { return TicketAt(u, v, kClear); });
    return tex;
}

engine::TexturePtr Lock() {
    static const auto tex = Paint(64, 64, [](float u, float v) {
        const Rgba metal{0.85f, 0.87f, 0.9f, 1};
        const float ring = std::abs(Circle(u, v, 0.5f, 0.38f, 0.2f)) - 0.05f;
        // Only the upper part of the ring is kept, as the shackle. The body painted next starts at
        // v = 0.44, just above the cut at 0.45, and so hides the cut ends.
        Rgba c = Over(WithAlpha(metal, v < 0.45f ? Cover(ring) : 0), kClear);
        c = Over(WithAlpha(Shade(metal, 0.9f), Cover(Box(u, v, 0.5f, 0.66f, 0.3f, 0.22f))), c);
        return Over(WithAlpha({0.2f, 0.2f, 0.25f, 1}, Cover(Circle(u, v, 0.5f, 0.64f, 0.06f))), c);
    });
    return tex;
}

engine::TexturePtr Claimed() {
    static const auto tex = Paint(64, 64, [](float u, float v) {
        const Rgba green{0.2f, 0.72f, 0.35f, 1};
        Rgba c = Over(WithAlpha(green, Cover(Circle(u, v, 0.5f, 0.5f, 0.46f))), kClear);
        // A tick: two strokes.
        auto stroke = [&](float ax, float ay, float bx, float by) {
            const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
            // Projects the pixel onto the stroke and clamps to its ends, which rounds the caps.
            // The two ends must differ, or this divides by zero.
            const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(px - dx * t, py - dy * t) - 0.06f;
        };
        const float tick =
            std::min(stroke(0.27f, 0.52f, 0.44f, 0.7f), stroke(0.44f, 0.7f, 0.75f, 0.32f));
        return Over(WithAlpha({1, 1, 1, 1}, Cover(tick)), c);
    });
    return tex;
}

engine::TexturePtr Prize(int i) {
    // The first call paints the whole set, whichever index it asks for.
    static const std::array<engine::TexturePtr, kPrizes> prizes = [] {
        std::array<engine::TexturePtr, kPrizes> out;
        // One entry per prize. Raising kPrizes without adding rows leaves the new backgrounds
        // zeroed, so fully transparent, and the new prizes fall into the default case below.
        const std::array<Rgba, kPrizes> backgrounds = {{{0.16f, 0.3f, 0.55f, 1},
                                                        {0.42f, 0.16f, 0.45f, 1},
                                                        {0.14f, 0.45f, 0.3f, 1},
                                                        {0.55f, 0.25f, 0.12f, 1},
                                                        {0.2f, 0.22f, 0.3f, 1},
                                                        {0.5f, 0.12f, 0.16f, 1}}};
        for (int k = 0; k < kPrizes; ++k) {
            const Rgba bg = backgrounds[static_cast<size_t>(k)];
            // k and bg are captured by value. Distances are in picture units, so on this 128 by
            // 112 picture circles come out slightly wider than tall.
            out[static_cast<size_t>(k)] = Paint(128, 112, [k, bg](float u, float v) {
                // Glow is 1 at (0.5, 0.45) and falls with distance, so the background brightness
                // runs from 1.2 there to about 1.01 in the bottom corners.
                const float glow = 1.0f - 0.5f * std::hypot(u - 0.5f, v - 0.45f);
                Rgba c = Shade(bg, 0.7f + 0.5f * glow);
                switch (k) {
                    case 0:  // a pile of coins
                        c = CoinAt(u, v, 0.36f, 0.58f, 0.22f, c);
                        c = CoinAt(u, v, 0.62f, 0.5f, 0.24f, c);
                        return c;
                    case 1:
                        return TicketAt(u, v, c);
                    case 2: {  // a gift box
                        const Rgba box{0.95f, 0.3f, 0.3f, 1};
                        c = Over(WithAlpha(box, Cover(Box(u, v, 0.5f, 0.6f, 0.28f, 0.22f))), c);
                        c = Over(WithAlpha(kGoldFace, Cover(Box(u, v, 0.5f, 0.6f, 0.05f, 0.22f))),
                                 c);
                        c = Over(WithAlpha(kGoldFace, Cover(Box(u, v, 0.5f, 0.4f, 0.3f, 0.04f))),
                                 c);
                        return c;
                    }
                    case 3:
                        return Over(WithAlpha(kGoldFace, Cover(Star(u, v, 0.5f, 0.52f, 0.36f))), c);
                    case 4: {  // a trophy
                        c = Over(WithAlpha(kGoldFace, Cover(Circle(u, v, 0.5f, 0.36f, 0.22f))), c);
                        c = Over(WithAlpha(kGoldFace, Cover(Box(u, v, 0.5f, 0.6f, 0.05f, 0.12f))),
                                 c);
                        return Over(WithAlpha(Shade(kGoldFace, 0.8f),
                                              Cover(Box(u, v, 0.5f, 0.76f, 0.18f, 0.05f))),
                                    c);
                    }
                    default: {  // a fuel can (the boost tank)
                        const Rgba can{0.2f, 0.75f, 0.95f, 1};
                        c = Over(WithAlpha(can, Cover(Box(u, v, 0.5f, 0.58f, 0.22f, 0.26f))), c);
                        return Over(
                            WithAlpha({1, 1, 1, 0.9f}, Cover(Box(u, v, 0.5f, 0.58f, 0.1f, 0.03f))),
                            c);
                    }
                }
            });
        }
        return out;
    }();
    // An index out of range gets the nearest prize instead of reading past the array: -1 gives the
    // first.
    return prizes[static_cast<size_t>(std::clamp(i, 0, kPrizes - 1))];
}

engine::TexturePtr MapPreview(int id) {
    static const std::array<engine::TexturePtr, 3> maps = [] {
        std::array<engine::TexturePtr, 3> out;
        // Each row holds sky, ground and road colour, in the order the shader reads them as
        // pal[0], pal[1] and pal[2].
        const std::array<std::array<Rgba, 3>, 3> palettes = {{
            {{{0.45f, 0.7f, 0.95f, 1}, {0.3f, 0.6f, 0.25f, 1}, {0.3f, 0.3f, 0.33f, 1}}},  // day
            {{{0.98f, 0.6f, 0.35f, 1},
              {0.8f, 0.62f, 0.35f, 1},
              {0.36f, 0.3f, 0.28f, 1}}},  // desert
            {{{0.06f, 0.08f, 0.2f, 1},
              {0.1f, 0.14f, 0.18f, 1},
              {0.18f, 0.18f, 0.22f, 1}}},  // night
        }};
        for (size_t m = 0; m < 3; ++m) {
            const auto pal = palettes[m];
            out[m] = Paint(160, 96, [pal](float u, float v) {
                if (v < 0.45f)
                    return Shade(pal[0], 1.1f - v);
                const float depth = (v - 0.45f) / 0.55f;  // 0 at the horizon, 1 at the bottom
                // The road's half width grows linearly from 0.04 at the horizon to 0.46 at the
                // bottom edge, which gives the perspective.
                const float half = 0.04f + 0.42f * depth;
                const float x = std::abs(u - 0.5f);
                if (x > half)
                    return pal[1];
                // The centre line widens from 0.01 to 0.02 either side and is cut into eight
                // dashes down the road.
                const bool stripe = x < 0.01f + 0.01f * depth && std::fmod(depth * 8, 1.0f) < 0.5f;
                return stripe ? Rgba{1, 1, 1, 1} : pal[2];
            });
        }
        return out;
    }();
    return maps[static_cast<size_t>(std::clamp(id, 0, 2))];
}

}  // namespace content::pictures

// ---- race interface pictures (HudPictures.h) ----

namespace content::pictures {
namespace {

const Rgba kWhite{1, 1, 1, 1};

// Distance to a line with round caps. A halfWidth of 0 gives the plain distance to the segment, as
// Triangle needs; the two ends must not coincide.
float Segment(float u, float v, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// The box is shrunk by r and the distance to that core is then reduced by r, which rounds the
// corners. With r = 0.08 the square corner point lies 0.033 outside the shape, while the middle of
// each side stays on the outline.
float RoundBox(float u, float v, float cx, float cy, float hw, float hh, float r) {
    const float dx = std::max(std::abs(u - cx) - hw + r, 0.0f);
    const float dy = std::max(std::abs(v - cy) - hh + r, 0.0f);
    const float inside = std::min(std::max(std::abs(u - cx) - hw, std::abs(v - cy) - hh), 0.0f);
    return std::hypot(dx, dy) - r + inside;
}

// Signed distance to a triangle (any winding).
float Triangle(float u, float v, const std::array<float, 6>& p) {
    float d = 1e9f;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float ax = p[i * 2], ay = p[i * 2 + 1];
        const float bx = p[((i + 1) % 3) * 2], by = p[((i + 1) % 3) * 2 + 1];
        d = std::min(d, Segment(u, v, ax, ay, bx, by, 0));
        // The cross product's sign tells which side of this edge the pixel is on. Inside, all
        // three agree and the sum is 3 or -3 depending on winding; outside it is 1 or -1.
        const float cross = (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        sign += cross > 0 ? 1.0f : -1.0f;
    }
    return std::abs(sign) == 3 ? -d : d;
}

// Every pixel is white and the shape lives in alpha alone. The shader captures shape by reference,
// which holds because Paint finishes before Icon returns.
engine::TexturePtr Icon(const std::function<float(float, float)>& shape, int size = 96) {
    return Paint(size, size,
                 [&](float u, float v) { return WithAlpha(kWhite, Cover(shape(u, v), 0.025f)); });
}

float Pedal(float u, float v, float hw, float hh) {
    float d = RoundBox(u, v, 0.5f, 0.5f, hw, hh, 0.08f);
    // Grooves across the pad.
    for (int i = -2; i <= 2; ++i)
        d = std::max(d, -Box(u, v, 0.5f, 0.5f + i * hh * 0.36f, hw - 0.08f, 0.025f));
    return d;
}

// Direction on the picture (v down) of an angle counter-clockwise from straight up.
void Direction(float degrees, float& du, float& dv) {
    // 0 degrees gives (0, -1), straight up, and 90 gives (-1, 0), left, so negative angles lean
    // right. The result has length 1, which lets callers use it for measuring.
    const float a = degrees * 3.14159265f / 180.0f;
    du = -std::sin(a);
    dv = -std::cos(a);
}

}  // namespace

engine::TexturePtr GasPedal() {
    static const auto tex = Icon([](float u, float v) { return Pedal(u, v, 0.2f, 0.38f); });
    return tex;
}

engine::TexturePtr BrakePedal() {
    static const auto tex = Icon([](float u, float v) { return Pedal(u, v, 0.36f, 0.24f); });
    return tex;
}

engine::TexturePtr Arrow(bool right) {
    // Subtracting 0.03 grows the triangle outwards and rounds its corners. The left arrow has the
    // same points with u mirrored, 0.28 becoming 0.72.
    static const auto r = Icon([](float u, float v) {
        return Triangle(u, v, {0.28f, 0.18f, 0.8f, 0.5f, 0.28f, 0.82f}) - 0.03f;
    });
    static const auto l = Icon([](float u, float v) {
        return Triangle(u, v, {0.72f, 0.18f, 0.2f, 0.5f, 0.72f, 0.82f}) - 0.03f;
    });
    return right ? r : l;
}

engine::TexturePtr Flame() {
    static const auto tex = Paint(96, 96, [](float u, float v) {
        // A drop: round at the bottom, drawn to a point at the top, with a hot core.
        auto drop = [&](float scale) {
            const float cy = 0.66f, r = 0.24f * scale;
            const float round = Circle(u, v, 0.5f, cy, r);
            const float tipV = cy - 0.56f * scale;
            const float t = std::clamp((cy - v) / (cy - tipV), 0.0f, 1.0f);
            // Half width narrows from r at the circle's centre line to 0 at the tip; halfway up
            // the full-size drop it is 0.24 * 0.5 * 0.9 = 0.108.
            const float half = r * (1 - t) * (1 - t * 0.2f);
            // Below the centre line the body reports a large distance, so the min leaves the
            // circle to shape the bottom.
            const float body = v < cy ? std::max(std::abs(u - 0.5f) - half, tipV - v) : 1.0f;
            return std::min(round, body);
        };
        Rgba c = WithAlpha({1.0f, 0.45f, 0.1f, 1}, Cover(drop(1.0f)));
        // The three drops share the centre line at v = 0.66, so the smaller ones nest inside the
        // larger. They must be painted from largest to smallest or the core would be covered.
        c = Over(WithAlpha({1.0f, 0.85f, 0.3f, 1}, Cover(drop(0.62f))), c);
        return Over(WithAlpha({1, 1, 0.9f, 1}, Cover(drop(0.3f))), c);
    });
    return tex;
}

engine::TexturePtr Horn() {
    static const auto tex = Icon([](float u, float v) {
        float d = Box(u, v, 0.24f, 0.5f, 0.07f, 0.1f);
        // The cone has four corners, so it is built from two triangles that share a diagonal.
        d = std::min(d, Triangle(u, v, {0.28f, 0.42f, 0.56f, 0.2f, 0.56f, 0.8f}));
        d = std::min(d, Triangle(u, v, {0.28f, 0.42f, 0.56f, 0.8f, 0.28f, 0.58f}));
        // Sound waves.
        for (float r : {0.14f, 0.26f}) {
            const float ring = std::abs(Circle(u, v, 0.58f, 0.5f, r)) - 0.025f;
            // The max keeps only the part of each ring to the right of u = 0.6, with the limit
            // moving further right away from the middle row, so the rings become arcs in front of
            // the cone.
            d = std::min(d, std::max(ring, 0.6f - u + std::abs(v - 0.5f) * 0.3f));
        }
        return d;
    });
    return tex;
}

engine::TexturePtr CameraIcon() {
    static const auto tex = Icon([](float u, float v) {
        float d = RoundBox(u, v, 0.5f, 0.56f, 0.36f, 0.24f, 0.06f);
        d = std::min(d, RoundBox(u, v, 0.5f, 0.3f, 0.12f, 0.06f, 0.03f));
        // The hole has to be cut after the body and the bump are joined and before the lens is
        // added. That leaves a clear band between radius 0.09 and 0.15; adding the lens first
        // would cut it away too.
        d = std::max(d, -Circle(u, v, 0.5f, 0.56f, 0.15f));
        return std::min(d, Circle(u, v, 0.5f, 0.56f, 0.09f));
    });
    return tex;
}

engine::TexturePtr PauseIcon() {
    static const auto tex = Icon([](float u, float v) {
        return std::min(RoundBox(u, v, 0.36f, 0.5f, 0.08f, 0.28f, 0.03f),
                        RoundBox(u, v, 0.64f, 0.5f, 0.08f, 0.28f, 0.03f));
    });
    return tex;
}

engine::TexturePtr ClockIcon() {
    static const auto tex = Icon([](float u, float v) {
        float d = std::abs(Circle(u, v, 0.5f, 0.52f, 0.34f)) - 0.05f;
        d = std::min(d, Segment(u, v, 0.5f, 0.52f, 0.5f, 0.3f, 0.04f));
        d = std::min(d, Segment(u, v, 0.5f, 0.52f, 0.66f, 0.6f, 0.04f));
        // The knob reaches down to v = 0.14 and the rim's outer edge is at 0.13, so the two just
        // overlap.
        return std::min(d, RoundBox(u, v, 0.5f, 0.1f, 0.1f, 0.04f, 0.02f));
    });
    return tex;
}

engine::TexturePtr GearIcon() {
    static const auto tex = Icon([](float u, float v) {
        // A gear lever's shift pattern: three uprights and the bar joining them.
        float d = Segment(u, v, 0.22f, 0.5f, 0.78f, 0.5f, 0.045f);
        for (float x : {0.22f, 0.5f, 0.78f})
            d = std::min(d, Segment(u, v, x, 0.2f, x, 0.8f, 0.045f));
        return d;
    });
    return tex;
}

engine::TexturePtr DialFace() {
    static const auto tex = Paint(256, 256, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        Rgba c = WithAlpha({0.05f, 0.06f, 0.09f, 0.9f}, Cover(r - 0.47f, 0.01f));
        c = Over(WithAlpha({0.4f, 0.43f, 0.5f, 1}, Cover(std::abs(r - 0.455f) - 0.01f, 0.008f)), c);
        // Red zone over the last fifth of the scale.
        float angle = std::atan2(-(u - 0.5f), -(v - 0.5f)) * 180.0f / 3.14159265f;
        // Inverse of the tick placement below: kDialZeroAngle is speed 0, straight up is half of
        // kDialTopSpeed, and minus kDialZeroAngle is the top. The angle is taken in the same sense
        // as in Direction, so red zone and ticks stay aligned when the constants change.
        const float speed = (kDialZeroAngle - angle) / (2 * kDialZeroAngle) * kDialTopSpeed;
        if (speed >= 120 && speed <= kDialTopSpeed && v < 0.55f)
            c = Over(
                WithAlpha({0.9f, 0.15f, 0.1f, 0.9f}, Cover(std::abs(r - 0.405f) - 0.022f, 0.008f)),
                c);
        // Ticks every 10 km/h, longer every 50.
        for (int s = 0; s <= static_cast<int>(kDialTopSpeed); s += 10) {
            float du, dv;
            Direction(kDialZeroAngle - 2 * kDialZeroAngle * s / kDialTopSpeed, du, dv);
            const bool major = s % 50 == 0;
            const float inner = major ? 0.34f : 0.375f;
            // Ticks share their outer end at radius 0.43 and differ in the inner one, so the
            // longer ones reach further towards the centre.
            const float d = Segment(u, v, 0.5f + du * inner, 0.5f + dv * inner, 0.5f + du * 0.43f,
                                    0.5f + dv * 0.43f, major ? 0.012f : 0.006f);
            c = Over(WithAlpha(kWhite, Cover(d, 0.008f)), c);
        }
        return c;
    });
    return tex;
}

engine::TexturePtr DialNeedle() {
    static const auto tex = Paint(256, 256, [](float u, float v) {
        float du, dv;
        Direction(kNeedleArtAngle, du, dv);
        // Splits the pixel's offset from the centre into a part along the needle and a part across
        // it; both are true distances because Direction returns a unit vector.
        const float along = (u - 0.5f) * du + (v - 0.5f) * dv;
        const float across = std::abs((u - 0.5f) * dv - (v - 0.5f) * du);
        const float t = std::clamp(along / 0.42f, 0.0f, 1.0f);
        // The half width tapers from 0.021 at the hub to 0.003 at the tip. The other two terms cut
        // the needle off 0.02 behind the centre and 0.42 ahead of it.
        const float needle =
            std::max({across - 0.018f * (1 - t) - 0.003f, -along - 0.02f, along - 0.42f});
        Rgba c = WithAlpha({1.0f, 0.32f, 0.1f, 1}, Cover(needle, 0.008f));
        c = Over(WithAlpha({0.2f, 0.22f, 0.27f, 1}, Cover(Circle(u, v, 0.5f, 0.5f, 0.05f), 0.008f)),
                 c);
        return c;
    });
    return tex;
}

engine::TexturePtr Ring() {
    static const auto tex = Paint(256, 256, [](float u, float v) {
        // The band runs from radius 0.471 to 0.499, right up to the picture's edge at 0.5.
        return WithAlpha(kWhite,
                         Cover(std::abs(std::hypot(u - 0.5f, v - 0.5f) - 0.485f) - 0.014f, 0.008f));
    });
    return tex;
}

engine::TexturePtr SoftDisc() {
    static const auto tex = Paint(64, 64, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        const float a = std::clamp(1 - r, 0.0f, 1.0f);
        // Black with a smoothstep falloff: alpha is 1 at the centre, 0.5 halfway out and 0 at the
        // middle of each side. The clamp above keeps the corners at 0.
        return Rgba{0, 0, 0, a * a * (3 - 2 * a)};
    });
    return tex;
}

}  // namespace content::pictures

namespace content::pictures {

engine::TexturePtr CogIcon() {
    static const auto tex = Icon([](float u, float v) {
        const float a = std::atan2(v - 0.5f, u - 0.5f);
        // The sine is positive on eight equal sectors per turn, giving eight teeth of 22.5 degrees
        // with gaps of the same width. The max below also cuts the centre hole at radius 0.12.
        const float teeth = std::sin(8 * a) > 0 ? 0.36f : 0.29f;
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        return std::max(r - teeth, 0.12f - r);
    });
    return tex;
}

engine::TexturePtr CrossIcon() {
    static const auto tex = Icon([](float u, float v) {
        return std::min(Segment(u, v, 0.25f, 0.25f, 0.75f, 0.75f, 0.06f),
                        Segment(u, v, 0.75f, 0.25f, 0.25f, 0.75f, 0.06f));
    });
    return tex;
}

engine::TexturePtr WheelPicture() {
    static const auto tex = Paint(256, 256, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // The rim spans radius 0.38 to 0.48. The mark painted last covers v 0.02 to 0.12, exactly
        // that band at the top, so the two need changing together.
        float d = std::abs(r - 0.43f) - 0.05f;
        d = std::min(d, Segment(u, v, 0.08f, 0.5f, 0.92f, 0.5f, 0.035f));
        d = std::min(d, Segment(u, v, 0.5f, 0.5f, 0.5f, 0.92f, 0.035f));
        d = std::min(d, Circle(u, v, 0.5f, 0.5f, 0.1f));
        Rgba c = WithAlpha({0.85f, 0.87f, 0.92f, 0.85f}, Cover(d, 0.008f));
        // A mark at the top of the rim shows how far the wheel is turned.
        return Over(WithAlpha({0.95f, 0.36f, 0.13f, 1},
                              Cover(Box(u, v, 0.5f, 0.07f, 0.025f, 0.05f), 0.008f)),
                    c);
    });
    return tex;
}

}  // namespace content::pictures

namespace content::pictures {

engine::TexturePtr GameIcon(int size) {
    // Not kept in a static, because the size varies: each call paints a new texture, so a caller
    // that needs it again should hold on to it.
    return Paint(size, size, [](float u, float v) {
        // A rounded tile: dusk sky over a road running to the horizon, a speedometer needle.
        const float tile = RoundBox(u, v, 0.5f, 0.5f, 0.47f, 0.47f, 0.16f);
        // Skips pixels well outside the tile. The soft edge applied at the end already reaches 0
        // at a distance of 0.005, so none of it is lost.
        if (tile > 0.01f)
            return kClear;
        Rgba c = v < 0.55f ? Rgba{0.95f - 0.5f * (0.55f - v), 0.36f + 0.2f * v,
                                  0.25f + 0.4f * (0.55f - v), 1}
                           : Rgba{0.12f, 0.13f, 0.17f, 1};
        if (v >= 0.55f) {
            // Dividing by 0.42 makes depth reach 1 at v = 0.97, the tile's bottom edge.
            const float depth = (v - 0.55f) / 0.42f;
            const float half = 0.03f + 0.36f * depth;
            if (std::abs(u - 0.5f) < half)
                c = {0.24f, 0.25f, 0.3f, 1};
            if (std::abs(u - 0.5f) < 0.012f + 0.02f * depth && std::fmod(depth * 5, 1.0f) < 0.55f)
                c = {1, 0.85f, 0.3f, 1};
        }
        // The dial's arc and needle over the sky.
        const float r = std::hypot(u - 0.5f, v - 0.58f);
        const float arc = std::abs(r - 0.3f) - 0.025f;
        if (v < 0.58f)
            c = Over(WithAlpha({1, 1, 1, 0.95f}, Cover(arc, 0.01f)), c);
        // The needle's end point is about 0.31 from the dial's centre, within the arc's band of
        // 0.275 to 0.325.
        c = Over(
            WithAlpha({1, 1, 1, 1}, Cover(Segment(u, v, 0.5f, 0.58f, 0.72f, 0.36f, 0.028f), 0.01f)),
            c);
        c = Over(WithAlpha({1, 1, 1, 1}, Cover(Circle(u, v, 0.5f, 0.58f, 0.05f), 0.01f)), c);
        // Tile coverage is applied last, so everything painted above is trimmed to the same
        // rounded outline.
        return WithAlpha(c, Cover(tile, 0.01f));
    });
}

}  // namespace content::pictures

namespace content::pictures {

engine::TexturePtr MenuBackdrop() {
    static const auto tex = Paint(640, 360, [](float u, float v) {
        const float horizon = 0.52f;
        if (v < horizon) {
            // Dusk: deep blue above, orange at the horizon, the sun half set.
            const float t = v / horizon;
            Rgba sky{0.08f + 0.75f * t * t, 0.07f + 0.28f * t * t, 0.2f + 0.05f * t, 1};
            // Scaling u by 1.78, the picture's width over its height, keeps the sun round; its
            // centre is therefore at u = 0.36 / 1.78, about 0.2. This branch ends at the horizon,
            // which hides the lower half.
            const float sun = Circle(u * 1.78f, v, 0.36f, horizon, 0.09f);
            sky = Over(WithAlpha({1.0f, 0.62f, 0.25f, 1}, Cover(sun, 0.01f)), sky);
            // Hills against the glow.
            const float hill =
                horizon - 0.05f - 0.04f * std::sin(u * 9.0f) - 0.03f * std::sin(u * 23.0f);
            if (v > hill)
                sky = {0.1f, 0.07f, 0.13f, 1};
            return sky;
        }
        const float depth = (v - horizon) / (1 - horizon);
        // The road widens from 0.02 to 0.62 either side of the middle, so it fills the whole width
        // before the bottom edge. Lane offsets are multiplied by this value, which makes the lines
        // meet at the horizon along with the road.
        const float half = 0.02f + 0.6f * depth;
        const float x = std::abs(u - 0.5f);
        Rgba c = x > half ? Rgba{0.09f, 0.08f, 0.11f, 1} : Rgba{0.17f, 0.16f, 0.2f, 1};
        // Lane lines and the edge lines catch the last light.
        for (float lane : {-0.5f, 0.0f, 0.5f})
            if (std::abs(u - 0.5f - lane * half) < 0.004f + 0.01f * depth &&
                std::fmod(depth * depth * 14.0f, 1.0f) < 0.5f)
                c = {0.95f, 0.75f, 0.45f, 1};
        if (std::abs(x - half) < 0.004f + 0.006f * depth)
            c = {0.9f, 0.85f, 0.8f, 1};
        // Darker towards the bottom, so the buttons read.
        return Shade(c, 1.0f - 0.45f * depth);
    });
    return tex;
}

}  // namespace content::pictures
