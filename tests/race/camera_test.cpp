// The scene camera rigs and the drag-to-turn control.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "race/CamFollow.h"
#include "race/InputRotate.h"

namespace {

// Each test builds bare game objects in an engine that was just reset, points the component under
// test at another object's transform and steps time by hand. The two camera tests then read
// positions, while the drag test feeds pointer events straight to the control and reads its speed.
// No scene is loaded, so nothing moves except through these calls and ticks.
constexpr double kFrame = 1.0 / 60.0;

class CameraRigTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(CameraRigTest, CamFollowGlidesForATenthOfASecondThenLocksOn) {
    auto* target = engine::GameObject::Create("Target");
    auto* cam = engine::GameObject::Create("Cam")->AddComponent<CamFollow>();
    cam->target = &target->transform();
    engine::Engine::Get().Tick(kFrame);
    EXPECT_EQ(cam->transform().position(), target->transform().position());

    target->transform().position({0, 0, 10});
    cam->Move();
    engine::Engine::Get().Tick(kFrame);
    const float first = cam->transform().position().z;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 10.0f) << "glides, does not jump";
    // With the tick above this makes nine frames since Move, 9 / 60 = 0.15 s.
    engine::Engine::Get().RunFrames(8, kFrame);  // past 0.12 s
    EXPECT_TRUE(cam->f);
    EXPECT_FALSE(cam->move);
    engine::Engine::Get().Tick(kFrame);
    EXPECT_FLOAT_EQ(cam->transform().position().z, 10.0f);
}

TEST_F(CameraRigTest, CameraContinerRidesBehindTheCarOrDriftsForward) {
    auto* car = engine::GameObject::Create("Car");
    car->transform().position({3, 0, 50});
    auto* rig = engine::GameObject::Create("Rig")->AddComponent<CameraContiner>();
    rig->transform().position({0, 4, 0});
    rig->distance = 6;
    rig->car = &car->transform();
    engine::Engine::Get().Tick(kFrame);
    // The rig takes x from the car and keeps its own height; z is 50 - 6 = 44.
    EXPECT_EQ(rig->transform().position(), (engine::Vector3{3, 4, 44}));
    // Without a car the rig drifts on from where it was: 44 + 10 in one second gives 54.
    rig->car = nullptr;
    engine::Engine::Get().RunFrames(60, kFrame);
    EXPECT_NEAR(rig->transform().position().z, 54.0f, 0.05f) << "10 units a second";
}

TEST_F(CameraRigTest, DraggingLeftAndRightTurnsOppositeWaysAndCoasts) {
    auto* shown = engine::GameObject::Create("Shown");
    auto* control = engine::GameObject::Create("Control")->AddComponent<InputRotate>();
    control->rotateObj = &shown->transform();
    engine::Engine::Get().Tick(kFrame);
    engine::PointerEventData e;
    e.position = {100, 100};
    control->OnPointerDown(e);
    e.position = {60, 100};
    control->OnDrag(e);
    EXPECT_FLOAT_EQ(control->speed, 40.0f);
    e.position = {100, 100};
    // The drag is measured from the previous event, not from the press: 60 back to 100 gives -40,
    // whereas from the press it would be 0.
    control->OnDrag(e);
    EXPECT_FLOAT_EQ(control->speed, -40.0f) << "dragging right turns the other way";
    control->OnPointerUp(e);
    engine::Engine::Get().RunFrames(60, kFrame);
    EXPECT_GT(control->speed, -40.0f);
    EXPECT_LT(control->speed, 0.0f) << "coasting toward a stop";
}

}  // namespace
