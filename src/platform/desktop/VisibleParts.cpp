/*
 * Scans a texture's alpha band by band, turns the columns with any opacity into rectangles in
 * texture coordinates, and then decides whether those are worth using. PaintedParts runs
 * VisibleParts with its default band and gap, and swaps the result for one bounding box when the
 * rectangles fill more than half of it. Nothing is kept between calls.
 */
#include "platform/desktop/VisibleParts.h"

#include <algorithm>
#include <cstdint>

namespace engine::desktop {

std::vector<UvRect> VisibleParts(const Texture& texture, int band, int gap) {
    const int w = texture.width, h = texture.height;
    std::vector<UvRect> parts;
    if (w <= 0 || h <= 0 || texture.pixels.size() < static_cast<size_t>(w) * h * 4)
        return parts;
    // A band of zero would keep the loop below from ever advancing.
    band = std::max(band, 1);
    struct Run {
        int x0, x1;  // columns, inclusive
    };
    std::vector<char> opaque(static_cast<size_t>(w));
    std::vector<Run> runs, above;
    size_t aboveFirst = 0;  // where the parts of the band above start
    for (int y0 = 0; y0 < h; y0 += band) {
        const int y1 = std::min(y0 + band, h);
        // Columns with any opacity in the band or the rows just outside it.
        std::fill(opaque.begin(), opaque.end(), char{0});
        for (int y = std::max(y0 - 1, 0); y <= std::min(y1, h - 1); ++y) {
            const std::uint8_t* row = texture.pixels.data() + static_cast<size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x)
                opaque[static_cast<size_t>(x)] |= static_cast<char>(row[x * 4 + 3] != 0);
        }
        runs.clear();
        for (int x = 0; x < w; ++x) {
            if (!opaque[static_cast<size_t>(x)])
                continue;
            const int lo = std::max(x - 1, 0), hi = std::min(x + 1, w - 1);
            // With a gap of 8, a run ending at column 10 takes in one starting at 18, but not at
            // 19.
            if (!runs.empty() && lo - runs.back().x1 <= gap)
                runs.back().x1 = hi;
            else
                runs.push_back({lo, hi});
        }
        // A clear band never counts as the same and empties `above`, so equal runs on either side
        // of it stay separate rectangles.
        const bool same = !runs.empty() && runs.size() == above.size() &&
                          std::equal(runs.begin(), runs.end(), above.begin(),
                                     [](Run a, Run b) { return a.x0 == b.x0 && a.x1 == b.x1; });
        const float v1 = static_cast<float>(y1) / static_cast<float>(h);
        if (same) {
            for (size_t i = aboveFirst; i < parts.size(); ++i)
                parts[i].v1 = v1;
            continue;
        }
        aboveFirst = parts.size();
        const float v0 = static_cast<float>(y0) / static_cast<float>(h);
        // The inclusive last column becomes an exclusive edge: columns 2 to 5 of 8 give u 0.25 to
        // 0.75.
        for (const Run& r : runs)
            parts.push_back({static_cast<float>(r.x0) / static_cast<float>(w), v0,
                             static_cast<float>(r.x1 + 1) / static_cast<float>(w), v1});
        above = runs;
    }
    return parts;
}

std::vector<UvRect> PaintedParts(const Texture& texture) {
    std::vector<UvRect> parts = VisibleParts(texture);
    // This also keeps front() below from reading an empty list.
    if (parts.size() < 2)
        return parts;
    UvRect box = parts.front();
    float area = 0;
    for (const UvRect& r : parts) {
        box = {std::min(box.u0, r.u0), std::min(box.v0, r.v0), std::max(box.u1, r.u1),
               std::max(box.v1, r.v1)};
        area += (r.u1 - r.u0) * (r.v1 - r.v0);
    }
    if (area > 0.5f * (box.u1 - box.u0) * (box.v1 - box.v0))
        parts.assign(1, box);
    return parts;
}

}  // namespace engine::desktop
