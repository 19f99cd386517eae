/*
 * Turns a picture name into PNG bytes, drawing each picture in code the first time it is asked for
 * and serving it from memory afterwards. CreativePicture rebuilds the name of each creative and
 * shape until one matches, paints the scene into a texture, encodes it and keeps the result in a
 * map shared by all callers. One mutex guards that map, and the references handed out stay usable
 * after it is released because entries are not removed.
 */
#include "redline-adserver/Creatives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/render/Texture.h"
#include "platform/services/ImageCodec.h"

namespace adserver {

namespace {

constexpr int kStripW = 320, kStripH = 50;
constexpr int kCardW = 480, kCardH = 320;

struct Rgb {
    float r, g, b;
};

// Splits 0xRRGGBB into channels on a 0 to 255 scale: 0xffb347 becomes 255, 179, 71.
Rgb ToRgb(std::uint32_t c) {
    return {static_cast<float>((c >> 16) & 0xff), static_cast<float>((c >> 8) & 0xff),
            static_cast<float>(c & 0xff)};
}

// Linear blend where t = 0 gives a and t = 1 gives b. Nothing is clamped here; Put does that when
// it stores the pixel.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Put(engine::Texture& t, int x, int y, Rgb c) {
    // Pixels outside the texture are dropped, so shapes may run over the edge without checks of
    // their own.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height)
        return;
    auto* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    // Clamped before the cast, since converting an out-of-range float to an 8-bit integer is
    // undefined.
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.f, 255.f));
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.f, 255.f));
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.f, 255.f));
    p[3] = 255;
}

// A dusk sky over a road running to the horizon, a sun in the accent colour, lane marks and a
// car seen from behind: the house style of the studio's promotions.
engine::Texture Draw(const Creative& c, int w, int h) {
    engine::Texture t(w, h);
    const Rgb top = ToRgb(c.top), bottom = ToRgb(c.bottom), accent = ToRgb(c.accent);
    const Rgb asphalt{38, 40, 48}, mark{235, 235, 220}, body = Mix(accent, {255, 255, 255}, 0.2f);
    const float horizon = h * 0.55f;
    const float vx = w * 0.5f;
    const float sunR = h * 0.22f, sunX = w * 0.72f, sunY = horizon - sunR * 0.4f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb px = Mix(top, bottom, static_cast<float>(y) / h);
            if (y < horizon) {
                const float dx = x - sunX, dy = y - sunY;
                // The sun shows only in rows whose band number is not a multiple of 3, which cuts
                // stripes of sky through it. In a strip 50 high a band is about two pixels, so two
                // bands of sun follow each band of sky.
                if (dx * dx + dy * dy < sunR * sunR && (static_cast<int>(y / (h * 0.04f)) % 3))
                    px = accent;
            } else {
                // Road: a trapezoid widening towards the bottom edge.
                const float depth = (y - horizon) / (h - horizon);  // 0 at horizon, 1 at bottom
                // Half the road's width: 4% of the picture at the horizon, growing to 54% at the
                // bottom, where the road is wider than the picture.
                const float half = w * (0.04f + 0.5f * depth);
                const float rel = (x - vx) / half;  // -1..1 across the road
                if (std::abs(rel) <= 1.f) {
                    px = asphalt;
                    // Runs from 0 to 4 across the road, so whole numbers are lane borders and the
                    // fraction tells how near a pixel is to one.
                    const float lane = (rel + 1.f) * 2.f;  // four lanes
                    const float frac = lane - std::floor(lane);
                    // The square root makes the twelve dash periods longer towards the viewer: the
                    // first ends at depth 1/144, the last starts at about 0.84.
                    const bool dash = std::fmod(std::pow(depth, 0.5f) * 12.f, 1.f) < 0.5f;
                    if ((frac < 0.03f || frac > 0.97f) && dash && std::abs(rel) < 0.97f)
                        px = mark;
                    // Comes after the lane marks so the accent-coloured verge wins where both
                    // apply.
                    if (std::abs(rel) > 0.95f)
                        px = accent;
                }
            }
            Put(t, x, y, px);
        }
    }
    // The car: a body, a cabin and two tail lights, low on the road.
    const int cw = std::max(8, w / 7), ch = std::max(5, h / 6);
    // Set right of the centre by a tenth of the width. For a 320x50 strip the body is 45x8 with
    // its corner at 170, 38.
    const int cx = static_cast<int>(vx) - cw / 2 + w / 10, cy = h - ch - h / 12;
    for (int y = cy; y < cy + ch; ++y)
        for (int x = cx; x < cx + cw; ++x)
            Put(t, x, y, body);
    for (int y = cy - ch / 2; y < cy; ++y)
        for (int x = cx + cw / 5; x < cx + cw - cw / 5; ++x)
            Put(t, x, y, Mix(body, {20, 20, 30}, 0.55f));
    for (int y = cy + ch / 4; y < cy + ch / 4 + std::max(2, ch / 4); ++y)
        for (int x = 0; x < std::max(2, cw / 6); ++x) {
            // The lights grow inwards from both sides, each starting one pixel inside the body.
            Put(t, cx + 1 + x, y, {255, 40, 40});
            Put(t, cx + cw - 2 - x, y, {255, 40, 40});
        }
    // A frame in the accent colour, so the strip reads as an ad against the game.
    for (int x = 0; x < w; ++x) {
        Put(t, x, 0, accent);
        Put(t, x, h - 1, accent);
    }
    for (int y = 0; y < h; ++y) {
        Put(t, 0, y, accent);
        Put(t, w - 1, y, accent);
    }
    return t;
}

}  // namespace

// Built once, on the first call, and unchanged after that, so references to the entries hold for
// the rest of the run. An id must keep to the lower-case letters, digits and hyphens the
// /creative/ route accepts, or its picture cannot be fetched.
const std::vector<Creative>& Creatives() {
    static const std::vector<Creative> all = {
        {"night-run", "Night Run: the city after dark",
         "https://games.redlinestudio.example/night-run", 0x0b1030, 0x5a2a6e, 0xffb347},
        {"desert-drift", "Desert Drift: sand, sun and 300 km/h",
         "https://games.redlinestudio.example/desert-drift", 0x3a78c2, 0xf2c48d, 0xe8562a},
        {"snow-rally", "Snow Rally: grip is for quitters",
         "https://games.redlinestudio.example/snow-rally", 0x6d8fb3, 0xe6eef5, 0x2f7de1},
        {"harbour-hustle", "Harbour Hustle: deliver before dawn",
         "https://games.redlinestudio.example/harbour-hustle", 0x101c2c, 0x2d5a6b, 0x4fd1c5},
        {"sunset-gp", "Sunset GP: one lap, one chance",
         "https://games.redlinestudio.example/sunset-gp", 0x2b1b4a, 0xf06c4f, 0xffe066},
    };
    return all;
}

std::string CreativePictureName(const Creative& creative, CreativeShape shape) {
    return creative.id + (shape == CreativeShape::Strip ? "-strip" : "-card");
}

// The lock is held while drawing and encoding, so simultaneous first requests for a picture draw
// it once and the later ones find it in the map.
const std::vector<std::uint8_t>& CreativePicture(std::string_view name) {
    static std::mutex mutex;
    // A map keeps its entries in place when others are added, which lets callers hold a reference
    // without the lock. The transparent comparison allows a lookup by string_view without building
    // a string.
    static std::map<std::string, std::vector<std::uint8_t>, std::less<>> cache;
    static const std::vector<std::uint8_t> none;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    for (const auto& c : Creatives()) {
        for (auto shape : {CreativeShape::Strip, CreativeShape::Card}) {
            if (CreativePictureName(c, shape) != name)
                continue;
            const bool strip = shape == CreativeShape::Strip;
            auto png = engine::ImageCodec::EncodePng(
                Draw(c, strip ? kStripW : kCardW, strip ? kStripH : kCardH));
            return cache.emplace(std::string(name), std::move(png)).first->second;
        }
    }
    // Unknown names are not stored, so made-up requests cannot grow the cache beyond two pictures
    // per creative.
    return none;
}

}  // namespace adserver
