// A game controller drives the race: SDL's virtual joystick stands in for the pad, its events
// go through the window layer's input into the engine, and the race keys press the HUD.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/Window.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "platform/ui/UIInput.h"
#include "race/RaceFixture.h"
#include "screens/ControlBindings.h"
#include "screens/ControlsViewPresenter.h"
#include "screens/PauseViewPresenter.h"
#include "support/TempDir.h"

namespace desktoptest {
namespace {

// The speed StartRace expects of a car with no pedal held; the throttle tests ask for more than 1
// above it.
constexpr float kFloor = 7.77778f;

// Adds a virtual pad to the race fixture. Tests set the pad's state with Trigger and Button, then
// call Drive, which carries the change through SDL's events into the engine and steps the race.
class ControllerTest : public racetest::RaceTest {
  protected:
    void SetUp() override {
        RaceTest::SetUp();
        // The input handler exists before the pad is attached, so Pump can hand it the events that
        // announce the new device.
        input_ = std::make_unique<engine::desktop::DesktopInput>(window_);
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        // Set once the attach has succeeded, so TearDown does not detach a pad that never existed.
        // It is separate from pad_ because opening can still fail after attaching.
        attached_ = true;
        pad_ = SDL_JoystickOpen(device);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        Pump();
        ASSERT_TRUE(engine::Input::gamepadConnected()) << "the virtual pad opens as a controller";
    }
    // Runs even after a failed ASSERT in SetUp, hence the checks on pad_ and attached_. Default
    // settings are put back and the bindings reloaded so that one test's remapping does not reach
    // the next.
    void TearDown() override {
        if (pad_)
            SDL_JoystickClose(pad_);
        if (attached_)
            SDL_JoystickDetachVirtual(0);
        input_.reset();
        engine::Settings::SetGame(engine::Settings());
        ControlBindings::Reload();
        RaceTest::TearDown();
    }
    // SDL_PollEvent also updates the joysticks, which is when values set on the virtual pad turn
    // into events. The loop drains the queue, so nothing is left over for a later step.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input_->Handle(e);
    }
    // Pumps the pad's events, then runs `n` physics steps.
    void Drive(int n) {
        // Pumping comes before each step, so a change made just before Drive is already seen by
        // its first step.
        for (int i = 0; i < n; ++i) {
            Pump();
            Step();
        }
    }
    // Released is the axis minimum, not 0: SDL maps the raw range -32768..32767 onto a trigger
    // range of 0..32767, so a raw 0 would read as about half pulled.
    void Trigger(bool pulled) {
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   pulled ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // The bindings must be reloaded after the settings change, or they would still reflect the
    // earlier ones. Tests that remap the race controls do this before StartRace.
    static void UseSettings(const char* json) {
        engine::Settings::SetGame(engine::Settings::FromTexts({{"settings.json", json}}));
        ControlBindings::Reload();
    }
    // Starts a race without traffic and waits out the count-down, the pad idle.
    void StartRace() {
        // Proves the starting point of the throttle and boost tests: floor speed and no boost, so
        // a later change comes from the pad.
        LoadRace(0, Map::Type::No, 0);
        NoTraffic();
        FinishCountDown();
        Drive(5);
        ASSERT_FLOAT_EQ(Car()->speed, kFloor) << "an idle pad holds no pedal";
        ASSERT_FALSE(Mgr().useFull);
    }

    engine::desktop::Window window_;  // never opened: the pad needs no window
    std::unique_ptr<engine::desktop::DesktopInput> input_;
    SDL_Joystick* pad_ = nullptr;
    bool attached_ = false;
};

TEST_F(ControllerTest, TheRightTriggerSpeedsTheCarUpAndTheSouthButtonBoosts) {
    StartRace();
    Trigger(true);
    // Sixty steps give the speed time to build up, while the button checks need just two.
    Drive(60);
    EXPECT_GT(Car()->speed, kFloor + 1.0f) << "the pulled trigger holds the throttle";
    // The trigger stays pulled here, so throttle and boost are held together.
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Drive(2);
    EXPECT_TRUE(Mgr().useFull) << "the south button holds the boost";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Drive(2);
    EXPECT_FALSE(Mgr().useFull);
    Trigger(false);
    Drive(2);
    EXPECT_EQ(Input().motorInput, 0.0f) << "the released trigger lets the throttle go";
}

TEST_F(ControllerTest, RemappedButtonsDriveAndBoostInsteadOfTheDefaults) {
    // `buttons` takes a single name or a list. The unknown name in the boost list must not spoil
    // the valid one beside it.
    UseSettings(R"({"controls": {"throttle": {"buttons": "rightshoulder"},
                                  "boost": {"buttons": ["leftshoulder", "no such button"]}}})");
    StartRace();
    // The old default is tried first, alone, to show that a remap replaces the default buttons and
    // does not add to them.
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Drive(2);
    EXPECT_FALSE(Mgr().useFull) << "the south button no longer boosts";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Drive(60);
    EXPECT_GT(Car()->speed, kFloor + 1.0f) << "the right shoulder holds the throttle";
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Drive(2);
    EXPECT_TRUE(Mgr().useFull) << "the left shoulder holds the boost";
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    Drive(2);
    EXPECT_FALSE(Mgr().useFull);
}

TEST_F(ControllerTest, SdlKeyNamesBindKeysByPosition) {
    // Keys also take a list or a single name. The keypad's Enter is expected as the engine's
    // Return, and the listed order is kept.
    UseSettings(R"({"controls": {"boost": {"keys": ["Left Shift", "Keypad Enter"]},
                                  "horn": {"keys": "b"}}})");
    EXPECT_EQ(ControlBindings::Of(ControlAction::Boost).keys,
              (std::vector{engine::KeyCode::LeftShift, engine::KeyCode::Return}));
    EXPECT_EQ(ControlBindings::Of(ControlAction::Horn).keys, std::vector{engine::KeyCode::B});
    EXPECT_EQ(ControlBindings::Of(ControlAction::Boost).buttons,
              std::vector{engine::GamepadButton::South})
        << "buttons left out keep their defaults";
}

TEST_F(ControllerTest, AButtonBoundOnThePausesControlsPageBoostsWhenTheRaceGoesOn) {
    test::TempDir data;
    // Set before any click, so the settings file that the controls page writes lands in the
    // temporary folder.
    engine::DataDir::Use(data.path());
    StartRace();
    // The step after each click lets the interface act on it before the next. A failed ASSERT
    // leaves the lambda alone, not the test.
    auto click = [this](const char* name) {
        ASSERT_TRUE(engine::UIInput::Click(name)) << "no clickable " << name;
        Drive(1);
    };
    click("btnPause");
    click("btnShowSet");
    click("btnControls");
    // This click makes the page wait for a pad button; the next press becomes the boost binding.
    click("btnPad_boost");
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Drive(2);
    // Let go before the race resumes, so the boost check further down starts from a fresh press.
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    Drive(2);
    EXPECT_EQ(ControlBindings::Of(ControlAction::Boost).buttons,
              std::vector{engine::GamepadButton::LeftShoulder});
    // Checks the saved file as well as the bindings in memory. GetJson yields JSON text, so the
    // brackets and quotes are part of the expected string.
    EXPECT_EQ(engine::Settings::Load({data / "settings.json"}).GetJson("controls.boost.buttons"),
              std::optional<std::string>(R"(["LeftShoulder"])"));

    // Escape leaves the page for the settings window under it, and no further.
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    // One step with the key down and one with it up make a single press, which should close just
    // one page.
    Drive(1);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Drive(1);
    PauseViewPresenter& pause = *PauseViewPresenter::Instance;
    EXPECT_FALSE(pause.controlsPage->UIGameObject->activeInHierarchy());
    EXPECT_TRUE(pause.imgSet->gameObject().activeInHierarchy());
    click("btnCloseSet");
    click("btnResume");
    // The race must be running again, or the boost checks below would prove nothing.
    ASSERT_FALSE(pause.UIGameObject->activeInHierarchy());

    // South was the default, so this shows that the page replaced the binding and did not add a
    // second button.
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Drive(2);
    EXPECT_FALSE(Mgr().useFull) << "the south button no longer boosts";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Drive(2);
    EXPECT_TRUE(Mgr().useFull) << "the left shoulder boosts";
    Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
}

}  // namespace
}  // namespace desktoptest
