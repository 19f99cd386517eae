/*
 * Paints the promotion pictures pixel by pixel from a static table of names, colours and motif
 * numbers. Registration walks that table and makes an icon and a large image per row, blending two
 * colours down the picture and lightening it where the motif covers a point. A flag shared by
 * registration and the DrawPictures pair swaps the painting for one-pixel textures under the same
 * resource paths. The flag is read during registration, so set it beforehand; changing it later
 * redraws nothing.
 */
#include "content/SelfAdsPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace content {

const std::vector<PromotedGameArt>& PromotedGames() {
    static const std::vector<PromotedGameArt> games = {
        {"NeonDriftIcon", "NeonDriftImage", 0x2b0a5e, 0xff2fa8, 0},
        {"HarborTycoonIcon", "HarborTycoonImage", 0x0b3d66, 0x38c6d9, 1},
        {"SkyCourierIcon", "SkyCourierImage", 0x4f8fe8, 0xf6f3d2, 2},
        {"DuneRallyIcon", "DuneRallyImage", 0xc2561b, 0xf4c56a, 3},
        {"PixelFarmIcon", "PixelFarmImage", 0x2f7a2f, 0xc9ec6b, 4},
        {"DefaultIcon", "DefaultImage1", 0x30343a, 0x7a808a, 5},
        {"DefaultIcon", "DefaultImage2", 0x3a3030, 0x8a7a7a, 5},
    };
    return games;
}

namespace {
// Shift 16 picks red, 8 green and 0 blue. The result is a float so that the difference of two
// channels can go negative in the gradient.
float Channel(unsigned rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xff);
}

// How strongly the motif covers a point (u, v in 0..1, aspect = width / height).
float Motif(int motif, float u, float v, float aspect) {
    // Measuring x in picture heights keeps shapes undistorted: the disc in case 2 stays round in
    // both the square icon and the 2:1 image.
    const float x = u * aspect;
    switch (motif) {
        case 0:  // diagonal neon stripes
            return std::fmod(x * 6 + v * 6, 1.0f) < 0.18f ? 1.0f : 0.0f;
        case 1: {  // waves over a harbour
            const float wave = 0.55f + 0.06f * std::sin(x * 18);
            return v > wave ? 0.8f : 0.0f;
        }
        case 2: {  // a sun and clouds
            const float dx = x - aspect * 0.72f, dy = v - 0.3f;
            return dx * dx + dy * dy < 0.03f ? 1.0f : 0.0f;
        }
        case 3: {  // dunes
            const float dune = 0.6f + 0.12f * std::sin(x * 7) * std::cos(x * 3);
            return v > dune ? 0.9f : 0.0f;
        }
        case 4: {  // field checkerboard
            const int cx = static_cast<int>(x * 8), cy = static_cast<int>(v * 8);
            return v > 0.45f && ((cx + cy) % 2 == 0) ? 0.7f : 0.0f;
        }
        default: {  // a neutral frame
            // Uses u and v rather than x, so the frame is 6% of each side: about 31 pixels across
            // but 15 down on a 512 by 256 picture.
            const float m = std::min({u, v, 1 - u, 1 - v});
            return m < 0.06f ? 0.6f : 0.0f;
        }
    }
}
}  // namespace

engine::TexturePtr DrawPromoPicture(int width, int height, const PromotedGameArt& art) {
    auto tex = std::make_shared<engine::Texture>(width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        const float v = (y + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / static_cast<float>(width);
            const float m = Motif(art.motif, u, v, aspect);
            std::uint8_t* p = &tex->pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const float base = Channel(art.colorA, shift) +
                                   (Channel(art.colorB, shift) - Channel(art.colorA, shift)) * v;
                // The motif moves the gradient at most 55% of the way to white. For the first
                // game's red at v = 0.5, base is 43 + 212 * 0.5 = 149, and full cover gives 149 +
                // 106 * 0.55, stored as 207.
                const float lit = base + (255.0f - base) * 0.55f * m;
                p[c] = static_cast<std::uint8_t>(std::clamp(lit, 0.0f, 255.0f));
            }
            p[3] = 255;
        }
    }
    tex->version = 1;
    return tex;
}

namespace {
bool g_drawPictures = true;

engine::TexturePtr Swatch(const PromotedGameArt& art) {
    auto tex = std::make_shared<engine::Texture>(1, 1);
    // Each cast keeps only the low byte, so 0x2b0a5e >> 8 = 0x2b0a becomes 0x0a, the green
    // channel.
    tex->pixels = {static_cast<std::uint8_t>(art.colorA >> 16),
                   static_cast<std::uint8_t>(art.colorA >> 8),
                   static_cast<std::uint8_t>(art.colorA), 255};
    tex->version = 1;
    return tex;
}
}  // namespace

void DrawPictures(bool draw) {
    g_drawPictures = draw;
    // The looks' per-frame hooks (wheels, glass, streaks) need not run for nobody.
    engine::Engine::Get().looksShown(draw);
}
bool DrawPictures() {
    return g_drawPictures;
}

void RegisterSelfAdsPictures() {
    for (const auto& art : PromotedGames()) {
        if (!g_drawPictures) {
            auto icon = Swatch(art);
            icon->name = art.icon;
            engine::Resources::RegisterTexture("SelfAds/Image/" + art.icon, icon);
            auto image = Swatch(art);
            image->name = art.image;
            engine::Resources::RegisterTexture("SelfAds/Image/" + art.image, image);
            continue;
        }
        auto icon = DrawPromoPicture(128, 128, art);
        icon->name = art.icon;
        engine::Resources::RegisterTexture("SelfAds/Image/" + art.icon, icon);
        auto image = DrawPromoPicture(512, 256, art);
        image->name = art.image;
        engine::Resources::RegisterTexture("SelfAds/Image/" + art.image, image);
    }
}

}  // namespace content
