// Where a picture shows: the rectangles the painter fills instead of the picture's whole square,
// and the clipping of those rectangles to a radial fill's sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/desktop/UiPainter.h"
#include "platform/desktop/VisibleParts.h"

namespace {

using engine::Texture;
using engine::Vector2;
using engine::desktop::UiPainter;
using engine::desktop::UvRect;
using engine::desktop::VisibleParts;

// Builds a test picture by giving alpha 200 to each texel that `shows` accepts; the coordinates
// are texel indices from 0. Only the fourth byte of a texel is written, so the cases differ in
// opacity alone.
Texture Picture(int w, int h, const std::function<bool(int x, int y)>& shows) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shows(x, y))
                t.pixels[static_cast<size_t>(y * w + x) * 4 + 3] = 200;
    return t;
}

// The opacity a bilinear sample at (s, t) texels reads, with the edges clamped.
float SampleAlpha(const Texture& pic, float s, float t) {
    // Clamped edges: asking for column -1 reads column 0, so samples within half a texel of the
    // border repeat the border texel.
    auto alpha = [&](int x, int y) {
        x = std::clamp(x, 0, pic.width - 1), y = std::clamp(y, 0, pic.height - 1);
        return static_cast<float>(pic.pixels[static_cast<size_t>(y * pic.width + x) * 4 + 3]);
    };
    // Texel centres lie at half coordinates, hence the shift by 0.5. At s = 0.25 the shifted value
    // is -0.25: floor gives x = -1 and fx = 0.75, where a plain cast would give 0 and a negative
    // weight.
    const int x = static_cast<int>(std::floor(s - 0.5f)),
              y = static_cast<int>(std::floor(t - 0.5f));
    const float fx = s - 0.5f - static_cast<float>(x), fy = t - 0.5f - static_cast<float>(y);
    return (alpha(x, y) * (1 - fx) + alpha(x + 1, y) * fx) * (1 - fy) +
           (alpha(x, y + 1) * (1 - fx) + alpha(x + 1, y + 1) * fx) * fy;
}

// Sums shares of the picture, so the whole picture is 1. An overlap would count twice; the test
// checks separately that there is none.
float Area(const std::vector<UvRect>& parts) {
    float a = 0;
    for (const UvRect& r : parts)
        a += (r.u1 - r.u0) * (r.v1 - r.v0);
    return a;
}

TEST(VisiblePartsTest, EverySampleThatShowsLiesInsideAPart) {
    struct Case {
        const char* name;
        Texture pic;
        float maxArea;  // share of the picture the parts may cover
    };
    // The band covers about pi * (62² - 56²) = 2224 of 16384 texels, or 14 %. The limit of 0.35
    // leaves room for rectangles to follow it but not for one box around the ring.
    const auto ring = [](int x, int y) {
        const float r = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
        return r > 56 && r < 62;
    };
    // The limits tell separate parts from one bounding box. The two dots' common box is 88 x 29 of
    // 100 x 40 texels, or 64 %, far over the 5 % allowed.
    const Case cases[] = {
        {"ring", Picture(128, 128, ring), 0.35f},
        {"disc",
         Picture(128, 128,
                 [](int x, int y) { return std::hypot(x + 0.5f - 64, y + 0.5f - 64) < 60; }),
         0.9f},
        {"two dots far apart",
         Picture(100, 40, [](int x, int y) { return (x == 3 && y == 5) || (x == 90 && y == 33); }),
         0.05f},
        {"the last row and column",
         Picture(33, 17, [](int x, int y) { return x == 32 || y == 16; }), 0.6f},
        {"all of it", Picture(16, 16, [](int, int) { return true; }), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<UvRect> parts = VisibleParts(c.pic);
        ASSERT_FALSE(parts.empty());
        EXPECT_LE(Area(parts), c.maxArea);
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const UvRect &a = parts[i], &b = parts[j];
                // Parts may share an edge: touching rectangles count as apart, since the bounds
                // are compared with <=.
                const bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
                EXPECT_TRUE(apart) << "parts " << i << " and " << j << " overlap";
            }
        // Samples between the texel centres, where a rectangle's edge may fall.
        const float w = static_cast<float>(c.pic.width), h = static_cast<float>(c.pic.height);
        int outside = 0;
        // Quarter-texel offsets never hit a centre, so neighbours blend in. A lone dot at x = 3
        // still shows at s = 2.75 and 4.25, outside its own texel, and a part cut to the texel's
        // edges would miss those samples.
        for (float t = 0.25f; t < h; t += 0.5f)
            for (float s = 0.25f; s < w; s += 0.5f) {
                if (SampleAlpha(c.pic, s, t) <= 0)
                    continue;
                // The upper bounds are exclusive, so a sample on an edge shared by two parts
                // belongs to one of them.
                bool inside = false;
                for (const UvRect& r : parts)
                    inside |= s >= r.u0 * w && s < r.u1 * w && t >= r.v0 * h && t < r.v1 * h;
                outside += inside ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << "samples that show outside every part";
    }
}

// The two shapes lie on either side of the choice: the ring fills about 14 % of its 124-texel box,
// the disc of radius 30 about 79 % of its 60-texel box.
TEST(VisiblePartsTest, OnlyPartsThatLeaveOutMostOfTheirBoxArePaintedApart) {
    const Texture ring = Picture(128, 128, [](int x, int y) {
        const float r = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
        return r > 56 && r < 62;
    });
    const Texture disc = Picture(
        128, 128, [](int x, int y) { return std::hypot(x + 0.5f - 40, y + 0.5f - 70) < 30; });
    EXPECT_EQ(engine::desktop::PaintedParts(ring), VisibleParts(ring)) << "a ring, band by band";
    const std::vector<UvRect> parts = VisibleParts(disc);
    // Without several parts to begin with, a single painted box would not show that they had been
    // merged.
    ASSERT_GT(parts.size(), 1u);
    const std::vector<UvRect> painted = engine::desktop::PaintedParts(disc);
    ASSERT_EQ(painted.size(), 1u) << "a disc fills most of its box: the box alone";
    for (const UvRect& r : parts) {
        EXPECT_LE(painted[0].u0, r.u0);
        EXPECT_LE(painted[0].v0, r.v0);
        EXPECT_GE(painted[0].u1, r.u1);
        EXPECT_GE(painted[0].v1, r.v1);
    }
}

TEST(VisiblePartsTest, AClearPictureHasNoParts) {
    EXPECT_TRUE(VisibleParts(Texture(32, 32)).empty());
    EXPECT_TRUE(VisibleParts(Texture()).empty());
}

// The shoelace formula: the modulo joins the last corner to the first, and fabs drops the sign
// that the winding gives, so clipped shapes of either turn compare alike.
float PolygonArea(const Vector2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 s = p[i], t = p[(i + 1) % n];
        a += s.x * t.y - t.x * s.y;
    }
    return std::fabs(a) * 0.5f;
}

// Areas are compared instead of corners, so the clipper may start its result at any corner. The
// fan slice, for example, has legs of 0.5 and 0.5, giving 0.125.
TEST(VisiblePartsTest, ARectangleIsClippedToATriangleOfEitherWinding) {
    const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    struct Case {
        const char* name;
        Vector2 a, b, c;
        float area;  // of the square's part inside the triangle
    } cases[] = {
        {"covering it", {-1, -1}, {4, -1}, {-1, 4}, 1.0f},
        {"covering it, turned the other way", {-1, -1}, {-1, 4}, {4, -1}, 1.0f},
        {"its lower-left half", {0, 0}, {1, 0}, {0, 1}, 0.5f},
        {"a fan slice from its centre", {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, 0.125f},
        {"inside it", {0.2f, 0.2f}, {0.6f, 0.2f}, {0.2f, 0.6f}, 0.08f},
        {"beside it", {2, 0}, {3, 0}, {2, 1}, 0.0f},
        {"a line", {0, 0}, {1, 1}, {0.5f, 0.5f}, 0.0f},
    };
    for (const Case& c : cases) {
        // Each of the triangle's three edges can add one corner to a convex shape, so a clipped
        // square can have up to 7.
        Vector2 out[UiPainter::kClipMax];
        const int n = UiPainter::ClipToTriangle(square, 4, c.a, c.b, c.c, out);
        // Fewer than three corners enclose nothing and count as zero area, which suits the
        // triangle beside the square and the one collapsed to a line.
        EXPECT_NEAR(n >= 3 ? PolygonArea(out, n) : 0.0f, c.area, 1e-5f) << c.name;
    }
}

}  // namespace
