// The keyboard and a game controller press the race HUD's controls.

#include "platform/ui/Input.h"
#include "race/RaceFixture.h"
#include "race/SteeringWheel.h"
#include "screens/PauseViewPresenter.h"

namespace racetest {
namespace {

using engine::KeyCode;
namespace Keys = engine::Input;

TEST_F(RaceTest, KeysHoldThePedalsSteeringAndBoostWhileDown) {
    LoadRace();
    FinishCountDown();
    struct Case {
        KeyCode key;
        int motor, brake;
        bool left, right;
    } cases[] = {{KeyCode::W, 1, 0, false, false}, {KeyCode::Up, 1, 0, false, false},
                 {KeyCode::S, 0, 1, false, false}, {KeyCode::Down, 0, 1, false, false},
                 {KeyCode::A, 0, 0, true, false},  {KeyCode::Left, 0, 0, true, false},
                 {KeyCode::D, 0, 0, false, true},  {KeyCode::Right, 0, 0, false, true}};
    for (const Case& c : cases) {
        Keys::SetKey(c.key, true);
        Step();
        EXPECT_EQ(Input().motorInput, float(c.motor)) << Keys::KeyName(c.key);
        EXPECT_EQ(Input().handBrake, c.brake) << Keys::KeyName(c.key);
        EXPECT_EQ(Input().left, c.left) << Keys::KeyName(c.key);
        EXPECT_EQ(Input().right, c.right) << Keys::KeyName(c.key);
        Keys::SetKey(c.key, false);
        Step();
        EXPECT_EQ(Input().motorInput, 0.0f);
        EXPECT_EQ(Input().handBrake, 0);
        EXPECT_FALSE(Input().left || Input().right);
    }
    Keys::SetKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Mgr().useFull) << "space boosts";
    Keys::SetKey(KeyCode::Space, false);
    Step();
    EXPECT_FALSE(Mgr().useFull);
}

TEST_F(RaceTest, AnIdleKeyboardLeavesAMouseHeldPedalAlone) {
    LoadRace();
    FinishCountDown();
    Press(Hud().btnThrottleG, true);
    Step(3);
    EXPECT_EQ(Input().motorInput, 1.0f);
}

TEST_F(RaceTest, ControllerTriggersAreThePedals) {
    LoadRace();
    FinishCountDown();
    Keys::SetGamepadConnected(true);
    Keys::SetAxis(engine::GamepadAxis::RightTrigger, 0.9f);
    Step();
    EXPECT_EQ(Input().motorInput, 1.0f);
    Keys::SetAxis(engine::GamepadAxis::RightTrigger, 0.0f);
    Keys::SetAxis(engine::GamepadAxis::LeftTrigger, 1.0f);
    Step();
    EXPECT_EQ(Input().motorInput, 0.0f);
    EXPECT_EQ(Input().handBrake, 1);
}

TEST_F(RaceTest, EscapePausesAndResumes) {
    LoadRace();
    FinishCountDown();
    Keys::SetKey(KeyCode::Escape, true);
    Step();
    Keys::SetKey(KeyCode::Escape, false);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "paused";
    ASSERT_NE(PauseViewPresenter::Instance.get(), nullptr);
    Keys::SetKey(KeyCode::Escape, true);
    Step();
    Keys::SetKey(KeyCode::Escape, false);
    Step();
    EXPECT_GT(engine::Time::timeScale(), 0.0f) << "resumed";
}

TEST_F(RaceTest, WithTheWheelSchemeArrowKeysTurnTheWheelAndLetItSpinBack) {
    LoadRace();
    FinishCountDown();
    Input().SwitchController(2);
    SteeringWheel& wheel = *Input().steeringWheel;
    Keys::SetKey(KeyCode::Right, true);
    Step(20);
    EXPECT_GT(wheel.GetAngle(), 100.0f) << "held right turns the wheel right";
    EXPECT_GT(Input().steerInput, 0.4f);
    Keys::SetKey(KeyCode::Right, false);
    Step(60);
    EXPECT_NEAR(wheel.GetAngle(), 0.0f, 1e-3f) << "let go, the wheel spins back";
    Keys::SetKey(KeyCode::A, true);
    Step(20);
    EXPECT_LT(wheel.GetAngle(), -100.0f);
    Keys::SetKey(KeyCode::A, false);
}

}  // namespace
}  // namespace racetest
