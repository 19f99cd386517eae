// Driver input: the arrow scheme's steering filter, scheme switching, the on-screen wheel and
// the press-and-hold button, on components in a live scene stepped by the virtual clock.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "race/EventButtonOnPress.h"
#include "race/InputSystem.h"
#include "race/LineCarControl.h"
#include "race/SteeringWheel.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds a car and an input component in a fresh engine and picks scheme 1, the arrows. One frame
// is ticked before the test body, so the values a test sets are not touched by the components'
// first frame.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        auto* carObj = engine::GameObject::Create("Car");
        car = carObj->AddComponent<LineCarControl>();
        input = engine::GameObject::Create("Input")->AddComponent<InputSystem>();
        input->lineCarControl = car;
        input->SwitchController(1);
        engine::Engine::Get().Tick(kFrame);
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Advances the virtual clock by n frames of exactly 1/60 s, so the expected values can be
    // worked out from the frame count alone.
    void Frames(int n) { engine::Engine::Get().RunFrames(n, kFrame); }

    LineCarControl* car = nullptr;
    InputSystem* input = nullptr;
};

TEST_F(InputTest, ReleasedArrowsLetTheSteeringDecayTowardStraight) {
    input->steerInput = 1.0f;
    Frames(12);  // 0.2 s
    // Each frame multiplies the steering by 1 - 5/60 = 0.9167, and twelve frames leave 0.352. The
    // tight tolerance pins the per-frame formula: a continuous decay would give e^-1 = 0.368,
    // which only the looser check below would accept.
    EXPECT_NEAR(input->steerInput, std::pow(1.0 - 5.0 * kFrame, 12), 1e-3);
    EXPECT_NEAR(input->steerInput, 0.35f, 0.02f);
}

TEST_F(InputTest, PressingTheOtherArrowSnapsToStraightThenRamps) {
    input->steerInput = 0.6f;
    input->left = true;
    Frames(1);
    // The first frame against the current direction only drops 0.6 to exactly 0. The ramp to the
    // left starts one frame later, at 5/60 = 0.083 a frame.
    EXPECT_FLOAT_EQ(input->steerInput, 0.0f);
    Frames(1);
    EXPECT_NEAR(input->steerInput, -5.0 * kFrame, 1e-5);
    // Twelve ramp frames are enough for full lock. By now 21 have run, which would be -1.75
    // without a limit, so this also checks the clamp at -1.
    Frames(20);
    EXPECT_FLOAT_EQ(input->steerInput, -1.0f) << "full lock after 0.2 s";
}

TEST_F(InputTest, AnUnknownSchemeLeavesNoSchemeActiveAndKeepsTheSteering) {
    input->steerInput = 0.4f;
    input->SwitchController(5);
    EXPECT_FALSE(input->arrowInput || input->accelInput || input->sWheelControl);
    Frames(10);
    // Under the arrow scheme ten idle frames would have let 0.4 decay to about 0.17. The unchanged
    // value shows that no steering filter runs when no scheme is active.
    EXPECT_FLOAT_EQ(input->steerInput, 0.4f);
}

TEST_F(InputTest, SchemesShowTheirControlGroup) {
    auto* w = engine::GameObject::Create("W");
    auto* a = engine::GameObject::Create("A");
    auto* g = engine::GameObject::Create("G");
    input->wControll = w;
    input->aControll = a;
    input->gControll = g;
    struct Case {
        int scheme;
        bool w, a, g;
    } cases[] = {{0, false, false, true}, {1, false, true, false}, {2, true, false, false}};
    // SetUp left scheme 1 active, so the switches go 1, 0, 1, 2. Each one has to hide the group of
    // the scheme before it as well as show its own.
    for (const Case& c : cases) {
        input->SwitchController(c.scheme);
        EXPECT_EQ(w->activeSelf(), c.w) << c.scheme;
        EXPECT_EQ(a->activeSelf(), c.a) << c.scheme;
        EXPECT_EQ(g->activeSelf(), c.g) << c.scheme;
    }
}

// Puts a 200 by 200 wheel image at the middle of a canvas and turns it with made-up pointer
// events. The frame ticked in SetUp comes before any use of At(), which reads the wheel's
// centerPoint.
class WheelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Canvas* canvas = engine::ui::CreateCanvas("C");
        image =
            engine::ui::CreateImage("Wheel", canvas->transform(),
                                    engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {200, 200}));
        wheel = image->gameObject().AddComponent<SteeringWheel>();
        wheel->UI_Element = image;
        wheel->f = 2.0f;
        engine::Engine::Get().Tick(kFrame);
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Builds a pointer event from an offset to the wheel's centre, so {0, 100} is the top of the
    // rim and {100, 0} its right edge.
    engine::PointerEventData At(engine::Vector2 offset) const {
        engine::PointerEventData e;
        e.position = wheel->centerPoint + offset;
        return e;
    }
    engine::Image* image = nullptr;
    SteeringWheel* wheel = nullptr;
};

TEST_F(WheelTest, AQuarterTurnToTheRightGives90DegreesAndReturnsIn045Seconds) {
    wheel->PressEvent(At({0, 100}));
    wheel->DragEvent(At({70, 70}));
    // The last drag stopped at 45 degrees, so the release has to count its own position too for
    // the angle to reach 90.
    wheel->ReleaseEvent(At({100, 0}));
    EXPECT_NEAR(wheel->GetAngle(), 90.0f, 1e-3f);
    // A quarter turn is worth 0.45 before scaling, and the f = 2 set in SetUp doubles it to 0.9.
    EXPECT_NEAR(wheel->GetClampedValue(), 0.45f * 2.0f, 1e-4f);
    // The return is bracketed: after 26 frames (0.433 s) some angle is left, after 28 (0.467 s) it
    // is exactly 0, so the wheel must stop at straight and not swing past it.
    engine::Engine::Get().RunFrames(26, 1.0 / 60.0);  // 0.433 s
    EXPECT_GT(wheel->GetAngle(), 0.0f);
    engine::Engine::Get().RunFrames(2, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f);
}

TEST_F(WheelTest, ADragInsideTheDeadZoneDoesNotTurnTheWheel) {
    // The same quarter turn as in the test above, but 15 units from the centre instead of 100, so
    // the distance alone makes the wheel ignore it.
    wheel->PressEvent(At({0, 15}));
    wheel->DragEvent(At({15, 0}));
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f);
}

// Counts the button's press and release callbacks. The listeners capture the fixture, whose
// counters are still alive when TearDown resets the engine.
class HoldButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        button = engine::GameObject::Create("Hold")->AddComponent<EventButtonOnPress>();
        button->invokeOnce = true;
        button->onPress.AddListener([this] { ++presses; });
        button->onRelease.AddListener([this] { ++releases; });
        engine::Engine::Get().Tick(kFrame);
    }
    void TearDown() override { engine::Engine::Reset(); }
    EventButtonOnPress* button = nullptr;
    int presses = 0, releases = 0;
};

TEST_F(HoldButtonTest, InvokeOnceFiresOnceAfterTheInterval) {
    button->OnPointerDown({});
    engine::Engine::Get().RunFrames(5, kFrame);  // 0.083 s
    EXPECT_EQ(presses, 0);
    // The button has now been held for 35 frames, about 0.58 s. A repeating button could have
    // fired again by now, so a count of exactly 1 is what invokeOnce promises.
    engine::Engine::Get().RunFrames(30, kFrame);
    EXPECT_EQ(presses, 1);
    button->OnPointerUp({});
    EXPECT_EQ(releases, 1);
}

TEST_F(HoldButtonTest, ReleasedEarlyItOnlyReleases) {
    button->OnPointerDown({});
    engine::Engine::Get().RunFrames(3, kFrame);
    button->OnPointerUp({});
    // The pointer went up after 0.05 s, before the interval ran out. These further 30 frames show
    // that the waiting press was cancelled and not just late.
    engine::Engine::Get().RunFrames(30, kFrame);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 1);
}

}  // namespace

namespace {
TEST_F(InputTest, TiltSteersFromTheDeviceAcceleration) {
    input->SwitchController(0);
    engine::Input::SetAcceleration({0.1f, 0, -1});
    // The steering moves toward its target gradually, so the tilt is held for 10 s here and 4 s
    // below to let it settle. The targets are ten times the sideways acceleration: 0.1 gives 1 and
    // -0.05 gives -0.5.
    Frames(600);
    EXPECT_NEAR(input->steerInput, 1.0f, 1e-3f) << "a tilt of 0.1 g reaches full lock";
    engine::Input::SetAcceleration({-0.05f, 0, -1});
    Frames(240);
    EXPECT_NEAR(input->steerInput, -0.5f, 1e-2f);
    // The tilt was set on the engine's input and not on the fixture's component, so the test takes
    // it back itself.
    engine::Input::ClearAcceleration();
}
}  // namespace
