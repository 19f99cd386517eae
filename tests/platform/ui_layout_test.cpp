// Anchors, pivot, offsets, the Transform's share and the canvas scale, checked against rectangles
// worked out by hand.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Layout.h"

using namespace engine;
using enginetest::UiTest;

namespace {

using Rect = RectTransform::Rect;

void ExpectRect(const Rect& got, const Rect& want, const char* label) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << label;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << label;
    EXPECT_NEAR(got.w, want.w, 1e-3f) << label;
    EXPECT_NEAR(got.h, want.h, 1e-3f) << label;
}

struct LayoutCase {
    const char* label;
    int screenW, screenH;
    float match;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // expected, pixels, y up
};

class LayoutTable : public UiTest {};

TEST_F(LayoutTable, AnchorsPivotAndScreenScaling) {
    // clang-format off
    const LayoutCase cases[] = {
        // label, screen w, h, match, anchorMin, anchorMax, pivot, position, sizeDelta, expected
        {"centre", 1280, 720, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"centre offset", 1280, 720, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -40}, {100, 50}, {620, 295, 100, 50}},
        {"stretch inset", 1280, 720, 0.5f, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {"lower-left corner", 1280, 720, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"upper-right corner", 1280, 720, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
        {"pivot differs from anchor", 1280, 720, 0.5f, {1, 0}, {1, 0}, {0, 0}, {-110, 5}, {100, 50}, {1170, 5, 100, 50}},
        {"horizontal stretch", 1280, 720, 0.5f, {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-40, 60}, {20, 330, 1240, 60}},
        // 1920x1080 is 1.5 times the reference either way: everything scales by 1.5.
        {"upper-right at 1920x1080", 1920, 1080, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1755, 975, 150, 75}},
        {"stretch at 1920x1080", 1920, 1080, 0.5f, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {15, 15, 1890, 1050}},
        // Portrait 720x1280: width ratio 0.5625, height ratio 1.777; their balance is 1.
        {"portrait centre, balanced", 720, 1280, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        // Matching the width in portrait scales by 0.5625.
        {"portrait corner, match width", 720, 1280, 0.0f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {5.625f, 11.25f, 56.25f, 28.125f}},
        // Matching the height: 1.777..; the canvas is 405 units wide, the stretch follows.
        {"portrait stretch, match height", 720, 1280, 1.0f, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Screen::SetSize(c.screenW, c.screenH);
        canvas->matchWidthOrHeight = c.match;
        auto* rt = ui::CreateElement(c.label, root(), {});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->screenRect(), c.screen, c.label);
    }
}

TEST_F(UiTest, OwnRectIsRelativeToPivot) {
    auto* rt = ui::CreateElement("e", root(), ui::Placement::At({0, 0}, {10, 10}, {200, 100}));
    rt->pivot = {0.25f, 1.0f};
    ExpectRect(rt->rect(), {-50, -100, 200, 100}, "rect");
}

TEST_F(UiTest, NestedElementsLayOutInsideTheirParent) {
    auto* parent = ui::CreateElement("parent", root(), {{0, 0}, {400, 200}});
    auto* child = ui::CreateElement("child", parent->transform(), ui::Placement::Stretch(10));
    auto* corner = ui::CreateElement("corner", child->transform(),
                                     ui::Placement::At({1, 1}, {0, 0}, {20, 20}));
    ExpectRect(parent->screenRect(), {440, 260, 400, 200}, "parent");
    ExpectRect(child->screenRect(), {450, 270, 380, 180}, "child");
    ExpectRect(corner->screenRect(), {810, 430, 20, 20}, "corner");

    // Scaling the parent's Transform scales the whole subtree about the parent's pivot.
    parent->transform().localScale({0.5f, 0.5f, 1});
    ExpectRect(child->screenRect(), {545, 315, 190, 90}, "child of half-size parent");
}

TEST_F(UiTest, AnObjectWithoutRectTransformPassesItsParentsFrameThrough) {
    auto* panel = ui::CreateElement("panel", root(), {{0, 0}, {400, 200}});
    GameObject* group = GameObject::Create("group", &panel->transform());
    auto* child = ui::CreateElement("child", group->transform(), ui::Placement::Stretch());
    ExpectRect(child->screenRect(), panel->screenRect(), "through plain object");
}

TEST_F(UiTest, RotationTurnsCornersCounterClockwiseAboutThePivot) {
    auto* viaField = ui::CreateElement("a", root(), {{0, 0}, {100, 50}});
    viaField->rotation = 90;
    auto* viaTransform = ui::CreateElement("b", root(), {{0, 0}, {100, 50}});
    viaTransform->transform().localEulerAngles({0, 0, 90});
    for (RectTransform* rt : {viaField, viaTransform}) {
        ExpectRect(rt->screenRect(), {615, 310, 50, 100}, "rotated");
        Vector2 c[4];
        rt->GetWorldCorners(c);
        // The lower-left corner (-50, -25) turned a quarter left lands at (25, -50).
        EXPECT_NEAR(c[0].x, 665, 1e-3f);
        EXPECT_NEAR(c[0].y, 310, 1e-3f);
        // The centre (what the steering wheel turns about) does not move.
        Vector2 mid = (c[0] + c[2]) * 0.5f;
        EXPECT_NEAR(mid.x, 640, 1e-3f);
        EXPECT_NEAR(mid.y, 360, 1e-3f);
    }
}

TEST_F(UiTest, ScreenPointsMapBackIntoTheElement) {
    auto* rt = ui::CreateElement("e", root(), {{100, 0}, {200, 100}});
    rt->rotation = 30;
    rt->transform().localScale({2, 2, 1});
    Vector2 local{37, -12};
    Vector2 back;
    ASSERT_TRUE(rt->ScreenToLocal(rt->LocalToScreen(local), back));
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, rt->screenCenter()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {5, 5}));

    rt->transform().localScale({0, 0, 1});  // scaled to nothing: no way back
    EXPECT_FALSE(rt->ScreenToLocal({640, 360}, back));
}

TEST_F(UiTest, CanvasScaleModes) {
    Screen::SetSize(2560, 1440);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // Expand keeps the whole 1280x720 reference on screen whatever the screen's shape.
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Case {
        int w, h;
        float scale;
    } expand[] = {{2560, 1440, 2.0f}, {1024, 768, 0.8f}, {2560, 1080, 1.5f}, {720, 1280, 0.5625f}};
    for (const Case& c : expand) {
        Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h;
    }
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.25f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    // A nested canvas always uses its root's scale.
    auto* inner = ui::CreateElement("inner", root(), {})->gameObject().AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(inner->scaleFactor(), 1.25f);
}

TEST_F(UiTest, ScreenReportsOrientationAndIgnoresZeroSizes) {
    Screen::SetSize(720, 1280);
    EXPECT_TRUE(Screen::portrait());
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::Portrait);
    Screen::SetSize(0, 0);  // a minimised window
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_GT(canvas->scaleFactor(), 0.0f);
}

}  // namespace
