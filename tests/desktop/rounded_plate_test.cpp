// Rounded plates: the painter cuts them into pieces that tile them exactly once, and a
// half-transparent plate comes out one even colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DesktopFixture.h"
#include "platform/desktop/UiPainter.h"
#include "platform/ui/UIFactory.h"

namespace desktoptest {
namespace {

using namespace engine;
using desktop::UiPainter;

// Inside a rounded rectangle of w x h pixels with corners of radius r (the arcs as the painter
// cuts them), by more than `margin` pixels: 1; outside by more: 0; in between: -1.
int RoundedSide(float x, float y, float w, float h, float r, float margin) {
    const float dx = std::max({r - x, x - (w - r), 0.0f});
    const float dy = std::max({r - y, y - (h - r), 0.0f});
    const float d = std::hypot(dx, dy) - r;  // < 0 inside
    // The arcs are chords: inside them by up to r (1 - cos(half a step)).
    const float chord = r * (1 - std::cos(0.5f * 1.5707964f / UiPainter::kRoundSteps));
    const bool inBox = x > margin && y > margin && x < w - margin && y < h - margin;
    if (inBox && ((dx == 0 && dy == 0) || d < -(chord + margin)))
        return 1;
    if (d > margin || x < -margin || y < -margin || x > w + margin || y > h + margin)
        return 0;
    return -1;
}

bool InConvex(const Vector2* p, int n, Vector2 q) {
    for (int i = 0; i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0)
            return false;
    }
    return true;
}

TEST(RoundedPiecesTest, ThePiecesAreConvexAndCoverTheRoundedRectangleOnce) {
    struct Case {
        float w, h, r;
    } cases[] = {
        {200, 100, 20}, {100, 200, 10}, {120, 40, 20},  // a pill: the side bands are empty
        {40, 120, 20},                                  // a standing pill
        {60, 60, 30},                                   // a circle: only the corners are left
        {300, 90, 400},                                 // more than half the height: clamped
        {80, 50, 0},                                    // square corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.r);
        Vector2 pieces[UiPainter::kRoundPieces][UiPainter::kPieceMax];
        int counts[UiPainter::kRoundPieces];
        const int n = UiPainter::RoundedPieces(c.w, c.h, c.r, pieces, counts);
        ASSERT_GE(n, 1);
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(counts[i], 3);
            for (int k = 0; k < counts[i]; ++k) {
                const Vector2 a = pieces[i][k], b = pieces[i][(k + 1) % counts[i]],
                              d = pieces[i][(k + 2) % counts[i]];
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-6f)
                    << "piece " << i << " turns left at every point";
            }
        }
        const float r = std::min({c.r, c.w * 0.5f, c.h * 0.5f});
        int inside = 0;
        for (float y = 0.37f; y < c.h; y += 1.0f)
            for (float x = 0.29f; x < c.w; x += 1.0f) {
                const int want = RoundedSide(x, y, c.w, c.h, r, 0.05f);
                if (want < 0)
                    continue;
                int covering = 0;
                for (int i = 0; i < n; ++i)
                    covering += InConvex(pieces[i], counts[i], {x / c.w, y / c.h}) ? 1 : 0;
                ASSERT_EQ(covering, want) << "at " << x << "," << y;
                inside += want;
            }
        EXPECT_GT(inside, 0);
    }
}

class RoundedPlateTest : public DesktopTest {};

// Drawn half-transparent over a plain backdrop, a rounded plate is one even colour: no piece
// overlaps another (it would blend twice) and none leaves a gap. Lying and standing plates are
// cut the long way.
TEST_F(RoundedPlateTest, AHalfTransparentRoundedPlateIsOneEvenColour) {
    OpenFrontend(320, 180);
    Canvas* canvas = ui::CreateCanvas("HUD");
    ui::CreateImage("Backdrop", canvas->transform(), ui::Placement::Stretch(), nullptr,
                    Color::blue());
    // At the canvas scale 0.25 (320 x 180 of 1280 x 720): corners of 10 pixels.
    struct Case {
        int w, h;  // pixels
    } cases[] = {{100, 60}, {60, 100}, {150, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Image* plate =
            ui::CreateImage("Plate", canvas->transform(),
                            ui::Placement::At({0.5f, 0.5f}, {0, 0}, {4.0f * c.w, 4.0f * c.h}),
                            nullptr, Color{1, 1, 1, 0.5f});
        plate->cornerRadius = 40;
        const desktop::Pixels p = DrawFrame();
        const Rgb first = At(p, 160.5f / 320, 90.5f / 180);
        ASSERT_GT(first.r, 100) << "the plate shows";
        ASSERT_LT(first.r, 160);
        const int x0 = 160 - c.w / 2, y0 = 90 - c.h / 2;
        int uneven = 0, plateColoured = 0;
        for (int y = y0; y < y0 + c.h; ++y)
            for (int x = x0; x < x0 + c.w; ++x) {
                const Rgb px = At(p, (x + 0.5f) / 320, (y + 0.5f) / 180);
                const bool same = px.r == first.r && px.g == first.g && px.b == first.b;
                plateColoured += same ? 1 : 0;
                const bool nearCorner =
                    (x < x0 + 10 || x >= x0 + c.w - 10) && (y < y0 + 10 || y >= y0 + c.h - 10);
                uneven += !same && !nearCorner ? 1 : 0;
            }
        EXPECT_EQ(uneven, 0) << "pixels off the plate's colour away from its corners";
        // The four corners cut 4 r^2 (1 - pi/4) of the box: about 86 pixels at r 10.
        EXPECT_NEAR(plateColoured, c.w * c.h - 86, 30);
        plate->enabled(false);
    }
}

}  // namespace
}  // namespace desktoptest
