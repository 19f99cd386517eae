// Images as the renderer will draw them: fill amounts held to 0..1, fill directions, preserved
// aspect, and the drawing order that matches the hit test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/UIDrawList.h"

using namespace engine;
using enginetest::Box;
using enginetest::UiTest;

namespace {

// Checks what CollectUIDrawList and ComputeImageQuad produce for images, and that UIInput agrees
// with it about what lies on top. Tests build graphics under the fixture's canvas, collect the
// draw list into one shared vector, then inspect an item or the quad computed from it. A lookup
// collects the list afresh, so changes to an image show up in the next lookup. The reference it
// returns points into that vector and should be used before the list is collected again.
class ImageTest : public UiTest {
  protected:
    const UIDrawItem& ItemFor(const Graphic* g) {
        CollectUIDrawList(items);
        for (const auto& i : items)
            if (i.graphic == g)
                return i;
        // ADD_FAILURE marks the test failed but does not leave the function, so a reference that
        // outlives the call still has to be returned.
        ADD_FAILURE() << "graphic not drawn";
        static UIDrawItem none;
        return none;
    }
    std::vector<UIDrawItem> items;
};

// Corner 0 is the lower left, corner 3 lies along the bottom edge and corner 1 up the left side.
// The plain subtractions give the size only while the quad is not rotated.
float Width(const ImageQuad& q) {
    return q.corners[3].x - q.corners[0].x;
}
float Height(const ImageQuad& q) {
    return q.corners[1].y - q.corners[0].y;
}

TEST_F(ImageTest, FillAmountIsHeldToItsBounds) {
    Image* gauge = ui::CreateImage("imgFull", root(), Box(100, 100, 200, 20));
    gauge->type = Image::Type::Filled;
    struct Case {
        float amount;
        float drawnFraction;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.45f, 0.45f}, {1, 1}, {1.7f, 1}};
    for (const auto& c : cases) {
        gauge->fillAmount = c.amount;
        // The field keeps the raw value, such as 1.7, while fill() returns the held one.
        EXPECT_FLOAT_EQ(gauge->fill(), c.drawnFraction) << c.amount;
        ImageQuad q = ComputeImageQuad(ItemFor(gauge));
        EXPECT_EQ(q.empty, c.drawnFraction == 0) << c.amount;
        if (!q.empty) {
            // For 0.45 the quad is 200 * 0.45 = 90 wide and uvMax.x is 0.45, so the picture is cut
            // off rather than squeezed.
            EXPECT_NEAR(Width(q), 200 * c.drawnFraction, 1e-3f) << c.amount;
            EXPECT_NEAR(q.corners[0].x, 100, 1e-3f) << "fills from the left";
            EXPECT_NEAR(q.uvMax.x, c.drawnFraction, 1e-6f);
        }
    }
    // A simple image ignores the fill amount.
    gauge->type = Image::Type::Simple;
    gauge->fillAmount = 0.2f;
    EXPECT_NEAR(Width(ComputeImageQuad(ItemFor(gauge))), 200, 1e-3f);
}

TEST_F(ImageTest, FillOriginsAndVerticalFill) {
    Image* bar = ui::CreateImage("bar", root(), Box(0, 0, 100, 50));
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    bar->fillOrigin = 1;  // from the right
    ImageQuad q = ComputeImageQuad(ItemFor(bar));
    // A quarter of 100 is 25, so filling from the right starts at x = 75 and samples the picture
    // from u = 0.75.
    EXPECT_NEAR(q.corners[0].x, 75, 1e-3f);
    EXPECT_NEAR(q.uvMin.x, 0.75f, 1e-6f);

    bar->fillMethod = Image::FillMethod::Vertical;
    // The meaning of the origin depends on the method: 0 was the left edge for a horizontal fill.
    // The height becomes 50 * 0.25 = 12.5.
    bar->fillOrigin = 0;  // from the bottom
    q = ComputeImageQuad(ItemFor(bar));
    EXPECT_NEAR(Height(q), 12.5f, 1e-3f);
    EXPECT_NEAR(q.corners[0].y, 0, 1e-3f);

    bar->fillMethod = Image::FillMethod::Radial360;
    q = ComputeImageQuad(ItemFor(bar));
    EXPECT_TRUE(q.radial);
    // A radial fill keeps the full quad and only sets the flag, so the amount does not shrink the
    // width.
    EXPECT_NEAR(Width(q), 100, 1e-3f);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInside) {
    Image* icon =
        ui::CreateImage("icon", root(), Box(0, 0, 200, 100), std::make_shared<Texture>(50, 50));
    icon->preserveAspect = true;
    ImageQuad q = ComputeImageQuad(ItemFor(icon));
    // The square picture is limited by the height of 100, and the 100 units of width left over are
    // split evenly, which puts the left edge at 50.
    EXPECT_NEAR(Width(q), 100, 1e-3f);
    EXPECT_NEAR(Height(q), 100, 1e-3f);
    EXPECT_NEAR(q.corners[0].x, 50, 1e-3f);
}

TEST_F(ImageTest, DrawOrderIsTheReverseOfHitOrder) {
    Image* back = ui::CreateImage("back", root(), ui::Placement::Stretch());
    Image* front = ui::CreateImage("front", root(), Box(0, 0, 100, 100));
    Text* label = ui::CreateText("label", front->transform(), ui::Placement::Stretch(), "Go");
    Canvas* overlay = ui::CreateCanvas("overlay", 3);
    Image* top = ui::CreateImage("top", overlay->transform(), Box(500, 500, 10, 10));
    Canvas* under = ui::CreateCanvas("under", -1);
    Image* bottom = ui::CreateImage("bottom", under->transform(), Box(500, 500, 10, 10));
    front->color = {1, 0, 0, 0.5f};

    CollectUIDrawList(items);
    std::vector<const Graphic*> order;
    for (const auto& i : items)
        order.push_back(i.graphic);
    // Canvases come in sorting order, -1 first and 3 last; within a canvas a parent precedes its
    // child and earlier siblings precede later ones.
    EXPECT_EQ(order, (std::vector<const Graphic*>{bottom, back, front, label, top}));
    EXPECT_EQ(items[2].color, front->color);
    EXPECT_EQ(items[3].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[3].text()->text(), "Go");

    EXPECT_EQ(UIInput::RaycastTop({50, 50}), front) << "the label lets the pointer through";
    // Three images cover this point, bottom, back and top, and the one drawn last wins.
    EXPECT_EQ(UIInput::RaycastTop({505, 505}), top);
    EXPECT_EQ(UIInput::RaycastTop({900, 300}), back);

    overlay->enabled(false);  // a disabled canvas hides its contents
    CollectUIDrawList(items);
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(UIInput::RaycastTop({505, 505}), back);
}

}  // namespace

namespace {

TEST_F(ImageTest, MaskClipsDrawingAndTouches) {
    // A window showing part of a strip of prize pictures.
    Image* window = ui::CreateImage("window", root(), Box(100, 100, 200, 100));
    window->gameObject().AddComponent<RectMask2D>();
    // The prize spans x 250 to 350 on screen and the window ends at 300, so only its left half
    // shows.
    Button* prize = ui::CreateButton("prize", window->transform(), Box(150, 0, 100, 100));
    int taps = 0;
    prize->onClick.AddListener([&] { ++taps; });

    const UIDrawItem& item = ItemFor(prize->GetComponent<Image>());
    EXPECT_TRUE(item.clipped);
    EXPECT_FLOAT_EQ(item.clipRect.x, 100);
    EXPECT_FLOAT_EQ(item.clipRect.w, 200);
    EXPECT_FALSE(ItemFor(window).clipped) << "the mask does not clip itself";

    Tap({320, 150});  // on the picture, outside the window
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(UIInput::RaycastTop({320, 150}), nullptr);
    Tap({280, 150});
    EXPECT_EQ(taps, 1);

    window->GetComponent<RectMask2D>()->enabled(false);
    Tap({320, 150});
    EXPECT_EQ(taps, 2);
}

}  // namespace
