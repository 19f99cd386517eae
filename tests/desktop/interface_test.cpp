// The interface painter, seen through pixels: canvases over the scene, fills, pictures, texts,
// button states, open drop-down lists and the immediate-mode pass.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "DesktopFixture.h"
#include "platform/core/Transform.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiPainter.h"
#include "platform/ui/ImGuiPass.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"

namespace desktoptest {
namespace {

using namespace engine;

// Builds small interfaces on one canvas, draws a frame and judges the result by the colours read
// back from it. SetUp() opens the window and creates the canvas; a test adds images, texts or
// controls, calls DrawFrame() and samples the returned pixels with At() or counts them with
// CountNear(). Sample positions run from 0 to 1 with y down from the top, while placements and
// pointer positions count y up from the bottom. Some tests also read the draw call count of the
// last frame, or call the painter's and texture cache's static functions directly.
class InterfaceTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenFrontend(640, 360);  // half the 1280x720 reference: the canvas scale is 0.5
        canvas_ = ui::CreateCanvas("HUD");
    }
    // Pixels that are (nearly) the given colour inside a box given in 0..1 of the window.
    static int CountNear(const desktop::Pixels& p, Rgb want, float x0, float y0, float x1, float y1,
                         int tolerance = 24) {
        int n = 0;
        // The bounds are cut to whole pixels and the end is exclusive, so boxes that share an edge
        // count no pixel twice: 0 to 0.5 of 640 is columns 0..319, and 0.5 to 1 starts at 320.
        for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
            for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
                // Half a pixel is added to sample the centre, so that rounding in At() cannot slip
                // to the neighbouring pixel.
                Rgb c = At(p, (x + 0.5f) / p.width, (y + 0.5f) / p.height);
                if (std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
                    std::abs(c.b - want.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(InterfaceTest, HorizontalFillCoversItsShareOfTheImage) {
    Image* bar = ui::CreateImage("Fuel", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                                 Color::red());
    bar->type = Image::Type::Filled;
    // Fill method and origin are left at their defaults, which must mean horizontal from the left:
    // half of 640 covers columns 0..319, and the samples sit at 160 and 480.
    bar->fillAmount = 0.5f;
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsReddish(At(p, 0.25f, 0.5f)));
    EXPECT_FALSE(IsReddish(At(p, 0.75f, 0.5f)));
    bar->fillOrigin = 1;  // from the right
    p = DrawFrame();
    EXPECT_FALSE(IsReddish(At(p, 0.25f, 0.5f)));
    EXPECT_TRUE(IsReddish(At(p, 0.75f, 0.5f)));
}

TEST_F(InterfaceTest, RadialFillSweepsClockwiseFromItsOrigin) {
    Image* dial = ui::CreateImage("Dial", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                                  Color::green());
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    // The default origin and direction are relied on here too. The samples lie well inside the
    // quarters, away from the edges of the sweep.
    dial->fillAmount = 0.25f;  // bottom to the left side
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsGreenish(At(p, 0.3f, 0.7f))) << "lower-left quarter";
    EXPECT_FALSE(IsGreenish(At(p, 0.7f, 0.7f)));
    EXPECT_FALSE(IsGreenish(At(p, 0.3f, 0.3f)));
    dial->fillAmount = 0.75f;
    p = DrawFrame();
    EXPECT_TRUE(IsGreenish(At(p, 0.7f, 0.3f))) << "upper-right quarter by three quarters";
    EXPECT_FALSE(IsGreenish(At(p, 0.7f, 0.7f))) << "the last quarter stays empty";
}

TEST_F(InterfaceTest, RadialFanTableOfOriginsAndDirections) {
    struct Case {
        int origin;
        bool clockwise;
        Vector2 start;    // first edge point
        Vector2 quarter;  // edge point after a quarter turn
    } cases[] = {
        {0, true, {0.5f, 0}, {0, 0.5f}},  {0, false, {0.5f, 0}, {1, 0.5f}},
        {1, true, {1, 0.5f}, {0.5f, 0}},  {2, true, {0.5f, 1}, {1, 0.5f}},
        {3, false, {0, 0.5f}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        // These points have y up: origin 0 starts at the bottom middle (0.5, 0), and a clockwise
        // quarter turn from there ends at the left middle (0, 0.5).
        Vector2 pts[8];
        int n = desktop::UiPainter::RadialFan(0.25f, c.origin, c.clockwise, pts);
        // Three points are the least that make a triangle, and they also make pts[1] and pts[n -
        // 1] two different, filled entries for the checks below.
        ASSERT_GE(n, 3);
        EXPECT_NEAR(pts[1].x, c.start.x, 1e-4f) << c.origin << c.clockwise;
        EXPECT_NEAR(pts[1].y, c.start.y, 1e-4f) << c.origin << c.clockwise;
        EXPECT_NEAR(pts[n - 1].x, c.quarter.x, 1e-4f) << c.origin << c.clockwise;
        EXPECT_NEAR(pts[n - 1].y, c.quarter.y, 1e-4f) << c.origin << c.clockwise;
    }
}

TEST_F(InterfaceTest, PicturesAreDrawnWithTheirPixels) {
    auto pic = std::make_shared<Texture>(2, 1);
    const std::uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    std::copy(px, px + 8, pic->pixels.begin());
    ui::CreateImage("Picture", canvas_->transform(), ui::Placement::Stretch(), pic);
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsReddish(At(p, 0.1f, 0.5f)));
    EXPECT_TRUE(IsBluish(At(p, 0.9f, 0.5f)));
    pic->pixels[0] = 0, pic->pixels[1] = 255;  // left pixel now green
    // The edit keeps the same Texture object, so the version is what marks the uploaded copy as
    // out of date.
    ++pic->version;
    EXPECT_TRUE(IsGreenish(At(DrawFrame(), 0.1f, 0.5f))) << "an edited picture is uploaded again";
}

TEST_F(InterfaceTest, APictureMostlyClearShowsItsVisiblePartInPlace) {
    // A 64x64 picture, clear but for a red block at columns 8..15, rows 40..47.
    auto pic = std::make_shared<Texture>(64, 64);
    for (int y = 40; y < 48; ++y)
        for (int x = 8; x < 16; ++x) {
            std::uint8_t* px = &pic->pixels[static_cast<size_t>(y * 64 + x) * 4];
            px[0] = 255, px[3] = 255;
        }
    ui::CreateImage("Picture", canvas_->transform(), ui::Placement::Stretch(), pic);
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsReddish(At(p, 12 / 64.0f, 44 / 64.0f))) << "the block where the picture has it";
    // The second box is the block grown by one texel on each side, which leaves room for edges
    // softened by scaling. Equal counts over the whole window and over that box mean no red lies
    // elsewhere.
    EXPECT_EQ(CountNear(p, {255, 0, 0}, 0, 0, 1, 1, 60),
              CountNear(p, {255, 0, 0}, 7 / 64.0f, 39 / 64.0f, 17 / 64.0f, 49 / 64.0f, 60))
        << "nothing red outside it";
}

// A red ring on a clear square, `size` pixels, its band at 0.40..0.47 of the side from the
// centre, with soft edges.
TexturePtr RingPicture(int size) {
    auto pic = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a share of the side, measured at texel centres.
            const float r = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) / size;
            // Opacity peaks in the middle of the band and falls to 0 at both rims: r = 0.435 gives
            // 1, r = 0.4175 gives 0.5, and r = 0.40 or 0.47 gives 0.
            const float a = std::clamp(1.0f - std::fabs(r - 0.435f) / 0.035f, 0.0f, 1.0f);
            std::uint8_t* px = &pic->pixels[static_cast<size_t>(y * size + x) * 4];
            // Red is written even where alpha is 0, so blending neighbouring texels does not
            // darken the soft edges. Green holds the column, so a sideways shift of the picture
            // changes its colours; sizes up to 256 fit in the byte.
            px[0] = 255, px[1] = static_cast<std::uint8_t>(x),
            px[3] = static_cast<std::uint8_t>(a * 255);
        }
    return pic;
}

// The canvas paints a picture only where it shows; the immediate-mode pass paints its whole
// square. Both must look the same.
TEST_F(InterfaceTest, APictureLooksTheSameDrawnOnlyWhereItShows) {
    struct Feed : Component {
        void OnGUI() override {
            // The same square as the canvas image below: 600 units at scale 0.5 are 300 pixels,
            // and centring them in 640x360 leaves 170 at the left and 30 at the top.
            if (picture)
                GUI::DrawTexture(Rect(170, 30, 300, 300), picture);
        }
        TexturePtr picture;
    };
    const TexturePtr ring = RingPicture(128);
    ui::CreateImage("Backdrop", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                    Color::blue());
    Image* image = ui::CreateImage("Ring", canvas_->transform(),
                                   ui::Placement::At({0.5f, 0.5f}, {0, 0}, {600, 600}), ring);
    desktop::Pixels parts = DrawFrame();
    // With both rings drawn, the half-clear edges would blend twice and the frames would differ.
    image->enabled(false);
    GameObject::Create("Feed")->AddComponent<Feed>()->picture = ring;
    desktop::Pixels whole = DrawFrame();
    // The loop indexes both buffers by the size of the first, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(parts.rgba.size(), whole.rgba.size());
    int differ = 0, worst = 0;
    for (size_t i = 0; i < parts.rgba.size(); ++i) {
        const int d = std::abs(int(parts.rgba[i]) - int(whole.rgba[i]));
        differ += d > 0 ? 1 : 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 2) << "rounding of the texture coordinates at most";
    EXPECT_LT(differ, 200) << "of " << parts.rgba.size() << " channels";
    // Two frames that both lacked the ring would also be equal, so its presence is checked. The
    // wide tolerance takes in the green that grows with the column, 0..127 in this picture.
    EXPECT_GT(CountNear(whole, {255, 64, 0}, 0, 0, 1, 1, 80), 500) << "the ring shows";
}

TEST_F(InterfaceTest, ARadialFillOfAPictureShowsOnlyTheSweptPartOfIt) {
    Image* image =
        ui::CreateImage("Gauge", canvas_->transform(),
                        ui::Placement::At({0.5f, 0.5f}, {0, 0}, {600, 600}), RingPicture(128));
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 0;  // from the bottom, clockwise: the lower-left quarter first
    image->fillAmount = 0.25f;
    // The ring's band at 45 degrees off each axis, 0.435 of the side from the centre.
    const float d = 0.435f * 300 * std::sqrt(0.5f);
    // sx and sy pick a diagonal, with sy = 1 pointing down. d is about 92, so (-1, 1) samples near
    // window pixel (228, 272).
    auto on = [&](const desktop::Pixels& p, float sx, float sy) {
        return IsReddish(At(p, (320 + sx * d) / 640, (180 + sy * d) / 360));
    };
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(on(p, -1, 1)) << "lower left";
    EXPECT_FALSE(on(p, -1, -1)) << "upper left";
    EXPECT_FALSE(on(p, 1, -1)) << "upper right";
    EXPECT_FALSE(on(p, 1, 1)) << "lower right";
    image->fillAmount = 0.75f;
    p = DrawFrame();
    EXPECT_TRUE(on(p, -1, 1));
    EXPECT_TRUE(on(p, -1, -1));
    EXPECT_TRUE(on(p, 1, -1));
    EXPECT_FALSE(on(p, 1, 1)) << "the last quarter stays empty";
}

TexturePtr PlainPicture(int w, int h, Rgb c) {
    auto pic = std::make_shared<Texture>(w, h);
    // Four bytes per texel, written with full alpha so that nothing behind the picture mixes into
    // its colour.
    for (size_t i = 0; i < pic->pixels.size(); i += 4) {
        pic->pixels[i] = static_cast<std::uint8_t>(c.r),
        pic->pixels[i + 1] = static_cast<std::uint8_t>(c.g);
        pic->pixels[i + 2] = static_cast<std::uint8_t>(c.b), pic->pixels[i + 3] = 255;
    }
    return pic;
}

// Small pictures share one texture: a picture stretched over the screen shows only its own
// colour up to its edges, whatever lies next to it in that texture.
TEST_F(InterfaceTest, SmallPicturesSharingATextureDoNotBleedIntoEachOther) {
    const TexturePtr red = PlainPicture(8, 8, {255, 0, 0});
    const TexturePtr blue = PlainPicture(8, 8, {0, 0, 255});
    // 2x2 units are a single pixel in the lower left corner. That is enough to have the blue
    // picture drawn, and so placed in the shared texture, in the first frame.
    Image* under = ui::CreateImage("Blue", canvas_->transform(),
                                   ui::Placement::At({0, 0}, {0, 0}, {2, 2}), blue);
    ui::CreateImage("Red", canvas_->transform(), ui::Placement::Stretch(), red);
    desktop::Pixels p = DrawFrame();
    under->enabled(false);  // it was placed; now only the red one draws
    p = DrawFrame();
    // The red picture's 8 columns are stretched over 640 pixels, 80 each. Blending in a
    // neighbour's texel would tint a strip up to half a texel, or 40 pixels, wide at the side,
    // which a tolerance of 2 does not let through.
    EXPECT_EQ(CountNear(p, {255, 0, 0}, 0, 0, 1, 1, 2), p.width * p.height)
        << "red from edge to edge";
}

// Plates, icons and pictures that follow each other in the draw list go to the GPU together;
// a picture too large to share the texture needs its own draw call.
TEST_F(InterfaceTest, ConsecutivePlatesAndSmallPicturesAreOneDrawCall) {
    for (int i = 0; i < 4; ++i) {
        Image* plate = ui::CreateImage("Plate", canvas_->transform(),
                                       ui::Placement::At({0, 0}, {40.0f + 300 * i, 40}, {200, 200}),
                                       nullptr, Color{0.2f, 0.2f, 0.25f, 0.7f});
        plate->cornerRadius = 20;
        ui::CreateImage("Icon", plate->transform(),
                        ui::Placement::At({0.5f, 0.5f}, {0, 0}, {120, 120}),
                        RingPicture(64 + 16 * i));
    }
    DrawFrame();
    // Plates without a picture and four icons of different sizes (64 to 112) alternate in drawing
    // order, so one call means that both kinds draw from the same texture.
    EXPECT_EQ(frontend_->interfaceLayer().stats().drawCalls, 1);
    ui::CreateImage("Backdrop", canvas_->transform(), ui::Placement::At({0, 1}, {0, 0}, {600, 300}),
                    PlainPicture(300, 300, {0, 90, 0}));
    ui::CreateImage("Plate", canvas_->transform(), ui::Placement::At({0, 1}, {700, 0}, {200, 200}),
                    nullptr, Color::white());
    DrawFrame();
    // The count covers the last frame alone; added to the earlier frame's single call it would be
    // 4. The final plate comes after the large picture and cannot join the first batch without
    // changing the drawing order.
    EXPECT_EQ(frontend_->interfaceLayer().stats().drawCalls, 3)
        << "the shared texture, the large picture's own, the shared one again";
}

// Texts go to the GPU after the pictures around them, in one draw call of glyphs; a picture
// laid over a text still hides it.
TEST_F(InterfaceTest, CaptionsOnPlatesShareDrawCallsAndStayUnderPicturesOverThem) {
    for (int i = 0; i < 4; ++i) {
        Image* plate = ui::CreateImage(
            "Plate", canvas_->transform(),
            ui::Placement::At({0, 1}, {40.0f + 300 * i, -40}, {260, 120}), nullptr, Color::white());
        Text* caption =
            ui::CreateText("Caption", plate->transform(), ui::Placement::Stretch(), "88", 60);
        caption->color = Color::black();
        caption->alignment = Text::Align::MiddleCenter;
    }
    desktop::Pixels p = DrawFrame();
    EXPECT_EQ(frontend_->interfaceLayer().stats().drawCalls, 2) << "the plates, then the glyphs";
    // Inside the first plate (0.031..0.234 of the width, 0.056..0.222 of the height) and the
    // second (0.266..0.469 of the width).
    const Rgb ink{0, 0, 0};
    // Ink has to be there before the cover is added, or the later count of 0 would prove nothing.
    ASSERT_GT(CountNear(p, ink, 0.04f, 0.07f, 0.22f, 0.21f, 60), 100) << "the first caption";
    // Created last with the first plate's placement, so it must hide that caption. Moving the
    // caption's glyphs behind the cover in the drawing order would leave ink on the red.
    ui::CreateImage("Cover", canvas_->transform(), ui::Placement::At({0, 1}, {40, -40}, {260, 120}),
                    nullptr, Color::red());
    p = DrawFrame();
    EXPECT_EQ(CountNear(p, ink, 0.04f, 0.07f, 0.22f, 0.21f, 60), 0) << "covered by the red plate";
    EXPECT_GT(CountNear(p, ink, 0.28f, 0.07f, 0.46f, 0.21f, 60), 100) << "the second still shows";
}

TEST(TextureVisibleTest, TheVisibleBoxIsGrownByATexelAndClampedToThePicture) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> opaque;  // pixels (x, y) of a 16x8 picture, y down
        desktop::TextureCache::VisibleRect want;
    };
    // The far edges are exclusive: pixel (5, 3) grown by one texel spans columns 4..6 and rows
    // 2..4, hence 7/16 and 5/8. Pixel (14, 6) reaches 16/16 and 8/8 exactly, while (15, 7) would
    // pass the edge and is clamped.
    const Case cases[] = {
        {"all clear", {}, {0, 0, 1, 1, true}},
        {"one pixel inside", {{5, 3}}, {4 / 16.0f, 2 / 8.0f, 7 / 16.0f, 5 / 8.0f, false}},
        {"opposite corners", {{0, 0}, {15, 7}}, {0, 0, 1, 1, false}},
        {"next to the lower right", {{14, 6}}, {13 / 16.0f, 5 / 8.0f, 1, 1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture pic(16, 8);
        for (auto [x, y] : c.opaque)
            pic.pixels[static_cast<size_t>(y * 16 + x) * 4 + 3] = 1;  // faint still shows
        const desktop::TextureCache::VisibleRect r = desktop::TextureCache::Visible(pic);
        EXPECT_EQ(r.empty, c.want.empty);
        // With nothing visible only the flag counts; the rectangle is not compared.
        if (c.want.empty)
            continue;
        EXPECT_FLOAT_EQ(r.u0, c.want.u0);
        EXPECT_FLOAT_EQ(r.v0, c.want.v0);
        EXPECT_FLOAT_EQ(r.u1, c.want.u1);
        EXPECT_FLOAT_EQ(r.v1, c.want.v1);
    }
}

TEST_F(InterfaceTest, TextIsDrawnInsideItsRectangleAtItsAlignment) {
    ui::CreateImage("Panel", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                    Color::white());
    // At scale 0.5 the rectangle is 600x100 pixels, centred: 0.031..0.969 of the width and
    // 0.361..0.639 of the height. The counting boxes below follow those edges, split at the
    // middle.
    Text* t = ui::CreateText("Score", canvas_->transform(),
                             ui::Placement::At({0.5f, 0.5f}, {0, 0}, {1200, 200}), "SCORE 88", 80);
    t->color = Color::black();
    t->alignment = Text::Align::MiddleLeft;
    desktop::Pixels p = DrawFrame();
    const Rgb ink{0, 0, 0};
    int left = CountNear(p, ink, 0.03f, 0.36f, 0.5f, 0.64f);
    int right = CountNear(p, ink, 0.5f, 0.36f, 0.97f, 0.64f);
    EXPECT_GT(left, 200) << "glyphs on the left half";
    EXPECT_EQ(right, 0);
    EXPECT_EQ(CountNear(p, ink, 0, 0, 1, 0.3f), 0) << "nothing outside the text's band";

    t->alignment = Text::Align::MiddleRight;
    p = DrawFrame();
    EXPECT_EQ(CountNear(p, ink, 0.03f, 0.36f, 0.5f, 0.64f), 0);
    EXPECT_GT(CountNear(p, ink, 0.5f, 0.36f, 0.97f, 0.64f), 200);

    t->fontSize = 40;  // half the size: fewer inked pixels
    // Drawn into a temporary, so p still holds the frame at size 80 for the comparison. Half the
    // size gives about a quarter of the inked area, well under the 0.6 limit.
    int small = CountNear(DrawFrame(), ink, 0.5f, 0.36f, 0.97f, 0.64f);
    EXPECT_GT(small, 20);
    EXPECT_LT(small, CountNear(p, ink, 0.5f, 0.36f, 0.97f, 0.64f) * 0.6);
}

// The glyph atlas lives only in the renderer once it is uploaded, and still draws ink of the
// text's own colour with clear gaps between the glyphs.
TEST_F(InterfaceTest, TextTakesItsColourFromAnAtlasKeptOnlyByTheRenderer) {
    ui::CreateImage("Panel", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                    Color::blue());
    struct Case {
        Color color;
        Rgb ink;
    };
    for (const Case& c : {Case{Color::green(), {0, 255, 0}}, Case{Color::white(), {255, 255, 255}},
                          Case{Color::red(), {255, 0, 0}}}) {
        Text* t =
            ui::CreateText("Score", canvas_->transform(),
                           ui::Placement::At({0.5f, 0.5f}, {0, 0}, {1200, 200}), "SCORE 88", 80);
        t->color = c.color;
        desktop::Pixels p = DrawFrame();
        EXPECT_GT(CountNear(p, c.ink, 0.03f, 0.36f, 0.97f, 0.64f), 200) << "ink of the text";
        // Between and around the glyphs the panel shows through.
        EXPECT_GT(CountNear(p, {0, 0, 255}, 0.03f, 0.36f, 0.97f, 0.64f), 2000) << "gaps";
        // The next text takes the same rectangle, so this one is hidden to keep its colour out of
        // the following counts.
        t->gameObject().SetActive(false);
    }
    // Checked after frames with text have been drawn, when the atlas has been built and handed to
    // the renderer. The texture id shows that it still exists there.
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    EXPECT_EQ(atlas.TexPixelsAlpha8, nullptr) << "no copy of the atlas on the CPU";
    EXPECT_EQ(atlas.TexPixelsRGBA32, nullptr) << "no four-byte copy either";
    EXPECT_NE(atlas.TexID, nullptr);
}

TEST_F(InterfaceTest, ButtonsLookPressedWhileHeldAndDimmedWhenDisabled) {
    Button* b = ui::CreateButton("Boost", canvas_->transform(), ui::Placement::Stretch());
    // White makes the tint readable straight from the pixel: 255 * 0.78 is about 199 while held.
    b->GetComponent<Image>()->color = {1, 1, 1, 1};
    Rgb normal = At(DrawFrame(), 0.5f, 0.5f);
    EXPECT_GT(normal.r, 240);

    UIInput::PointerDown({320, 180}, 0);
    Rgb held = At(DrawFrame(), 0.5f, 0.5f);
    EXPECT_NEAR(held.r, 199, 6) << "pressed tint 0.78";
    UIInput::PointerUp({320, 180}, 0);
    EXPECT_GT(At(DrawFrame(), 0.5f, 0.5f).r, 240);

    b->interactable = false;
    // Both limits matter: below 240 shows that the look has changed, above 60 that the button has
    // not vanished or turned black.
    Rgb disabled = At(DrawFrame(), 0.5f, 0.5f);
    EXPECT_LT(disabled.r, 240) << "half-transparent grey over the sky";
    EXPECT_GT(disabled.r, 60);
}

TEST_F(InterfaceTest, OpenDropDownListShowsItsOptionsOverTheCanvas) {
    Dropdown* d = ui::CreateDropdown("Controls", canvas_->transform(),
                                     ui::Placement::At({0.5f, 0.8f}, {0, 0}, {600, 80}),
                                     {"Tilt", "Buttons", "Wheel"});
    Rgb closed = At(DrawFrame(), 0.5f, 0.45f);
    EXPECT_LT(closed.r, 50) << "nothing below the closed drop-down";
    // Pointer y counts from the bottom: 0.8 * 360 = 288 lies on the drop-down. The sample row 0.45
    // counts from the top, window pixel 162, which is below it.
    UIInput::PointerDown({320, 288}, 0);
    UIInput::PointerUp({320, 288}, 0);
    ASSERT_TRUE(d->expanded);
    desktop::Pixels open = DrawFrame();
    ASSERT_NE(d->list(), nullptr);
    // The list opens below the drop-down: light option rows where the background was.
    EXPECT_GT(At(open, 0.5f, 0.45f).r, 200);
}

TEST_F(InterfaceTest, ImmediateModePassDrawsOnTop) {
    struct Feed : Component {
        void OnGUI() override {
            // The picture is one white texel, so the red comes from this tint. The rectangle
            // covers the left half, leaving the canvas's green visible at the right sample.
            GUI::color(Color::red());
            GUI::DrawTexture(Rect(0, 0, 320, 360), picture);
        }
        TexturePtr picture;
    };
    auto white = std::make_shared<Texture>(1, 1);
    std::fill(white->pixels.begin(), white->pixels.end(), 255);
    ui::CreateImage("Under", canvas_->transform(), ui::Placement::Stretch(), nullptr,
                    Color::green());
    GameObject::Create("Feed")->AddComponent<Feed>()->picture = white;
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsReddish(At(p, 0.25f, 0.5f))) << "GUI picture over the canvas";
    EXPECT_TRUE(IsGreenish(At(p, 0.75f, 0.5f)));
}

}  // namespace
}  // namespace desktoptest
