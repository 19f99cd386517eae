// The keyboard and a game controller press the race HUD's controls.

#include <functional>

#include "kit/config/KitReset.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIInput.h"
#include "race/RaceFixture.h"
#include "race/SteeringWheel.h"
#include "screens/LoadingView.h"
#include "screens/PauseViewPresenter.h"

namespace racetest {
namespace {

using engine::KeyCode;
namespace Keys = engine::Input;

TEST_F(RaceTest, KeysHoldThePedalsSteeringAndBoostWhileDown) {
    LoadRace();
    FinishCountDown();
    // The pedal keys press the pedals of whichever layout shows; the steering keys press the
    // arrows of the button layout (with tilt they tilt the emulated device instead).
    struct Case {
        // One row is a key pressed under one scheme, with the pedal values and arrow flags
        // expected while it is down. In the last row A is held under tilt, where neither arrow
        // flag may be set.
        KeyCode key;
        int scheme;
        int motor, brake;
        bool left, right;
    } cases[] = {{KeyCode::W, 0, 1, 0, false, false},    {KeyCode::Up, 1, 1, 0, false, false},
                 {KeyCode::W, 2, 1, 0, false, false},    {KeyCode::S, 0, 0, 1, false, false},
                 {KeyCode::Down, 1, 0, 1, false, false}, {KeyCode::S, 2, 0, 1, false, false},
                 {KeyCode::A, 1, 0, 0, true, false},     {KeyCode::Left, 1, 0, 0, true, false},
                 {KeyCode::D, 1, 0, 0, false, true},     {KeyCode::Right, 1, 0, 0, false, true},
                 {KeyCode::A, 0, 0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Keys::KeyName(c.key)) + " scheme " + std::to_string(c.scheme));
        Input().SwitchController(c.scheme);
        // A frame passes after the switch, so the key goes down with the new layout already in
        // place.
        Step();
        Keys::SetKey(c.key, true);
        Step();
        EXPECT_EQ(Input().motorInput, float(c.motor));
        EXPECT_EQ(Input().handBrake, c.brake);
        EXPECT_EQ(Input().left, c.left);
        EXPECT_EQ(Input().right, c.right);
        // Letting go must bring everything back to zero. It also means the next row changes the
        // scheme with no key held.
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
    // The press came through the HUD and no key is down. During these frames the key handling must
    // not take an idle key for a release and let go of the pedal.
    Step(3);
    EXPECT_EQ(Input().motorInput, 1.0f);
}

TEST_F(RaceTest, ControllerTriggersAreThePedals) {
    LoadRace();
    FinishCountDown();
    Keys::SetGamepadConnected(true);
    // A trigger pulled to 0.9 gives a motor input of exactly 1.0, so it works as a pressed pedal
    // and not in proportion to its travel.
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
    // The key is let go for a frame, so that the second Escape below counts as a new press. That
    // one has to work although the time scale is 0, so key handling may not depend on game time.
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

// What a player sees of the race scene, in a few words: whether the game runs, which panels
// and pages are up, and the clock of a timed map.
std::string ScreenNow() {
    // Counts an object as up only if its parents are active as well; a null pointer counts as not
    // up.
    auto up = [](const engine::GameObject* go) { return go && go->activeInHierarchy(); };
    std::string s = engine::Time::timeScale() == 0.0f ? "frozen" : "running";
    if (up(GameViewPresenter::Instance->UIGameObject))
        s += " hud";
    const PauseViewPresenter& pause = *PauseViewPresenter::Instance;
    if (up(&pause.imgPause->gameObject()))
        s += " pause";
    if (up(&pause.imgSet->gameObject()))
        s += " settings";
    // Added without a space because RESUME belongs to the page named before it, which gives
    // "pause+resume".
    if (up(&pause.btnResume->gameObject()))
        s += "+resume";
    const OverViewPresenter& over = *OverViewPresenter::Instance;
    if (up(&over.imgCrashed->gameObject()))
        s += " offer";
    if (up(&over.imgOver->gameObject()))
        s += " results";
    // Unlike the other presenters, the loading view may not exist yet, so its Instance is checked
    // before use.
    if (LoadingView::Instance && up(LoadingView::Instance->LoadingViewObj))
        s += " cover";
    if (MapManager::Instance->currentMap->type == Map::Type::Timer)
        s += " clock=" + std::to_string(GameMgr::Instance->time);
    return s;
}

// Runs each test once with Escape and once with the controller's Start button. The kit's state is
// reset before the race fixture is set up and again after it is torn down, so no scene is live
// during a reset and nothing carries over to the next one.
class ScreenKeysTest : public RaceTest, public ::testing::WithParamInterface<bool> {
  public:
    void SetUp() override {
        QorinSDK::ResetKitState();
        RaceTest::SetUp();
    }
    void TearDown() override {
        RaceTest::TearDown();
        QorinSDK::ResetKitState();
    }
    // Escape, or the controller's Start button (the parameter), pressed and let go.
    void PressBack() {
        if (GetParam()) {
            Keys::SetGamepadConnected(true);
            Keys::SetButton(engine::GamepadButton::Start, true);
            Step();
            Keys::SetButton(engine::GamepadButton::Start, false);
        } else {
            Keys::SetKey(KeyCode::Escape, true);
            Step();
            Keys::SetKey(KeyCode::Escape, false);
        }
        // Both branches end with the control let go, and this frame lets the game see that.
        // Without it two presses in a row could look like one long one.
        Step();
    }
    void Click(const char* name) {
        // A failed assertion here returns from Click only, not from the test. The caller goes on,
        // and the comparison with ScreenNow() then shows the wrong screen.
        ASSERT_TRUE(engine::UIInput::Click(name)) << name;
        Step();
    }
    void Drive() {
        LoadRace();
        NoTraffic();
        FinishCountDown();
    }
    // Ends the run as a crash would. With waitForOffer false it returns one step later, while the
    // game still runs. Otherwise it steps until the offer stops the clock, and at most 200 times,
    // so a missing offer fails the later screen check instead of hanging the test.
    void Crash(bool waitForOffer) {
        Drive();
        Mgr().over = true;
        Mgr().CarCollisionOver(nullptr);
        Step();
        for (int i = 0; waitForOffer && i < 200 && engine::Time::timeScale() != 0.0f; ++i)
            Step();
    }
    void TimeOut() {
        LoadRace(0, Map::Type::Timer);
        NoTraffic();
        FinishCountDown();
        // Cuts the clock down to 1 so that the race times out within the bounded loop below.
        Mgr().time = 1;
        for (int i = 0; i < 200 && engine::Time::timeScale() != 0.0f; ++i)
            Step();
    }
};

// A key does what a click on the control it stands for would do, and nothing where no such
// control is up: the pause button, the settings page's close button, RESUME.
TEST_P(ScreenKeysTest, BackKeyOnlyClicksAControlThatIsUp) {
    struct Case {
        const char* state;
        std::function<void(ScreenKeysTest&)> enter;
        std::string before;
        // The screen expected after each press in turn. From the settings page, for example, the
        // first press closes the settings, the second resumes the race and the third pauses it
        // again.
        std::vector<std::string> afterEachPress;
    } cases[] = {
        {"driving",
         [](ScreenKeysTest& t) { t.Drive(); },
         "running hud",
         {"frozen pause+resume", "running hud"}},
        {"pause page",
         [](ScreenKeysTest& t) {
             t.Drive();
             t.Click("btnPause");
         },
         "frozen pause+resume",
         {"running hud", "frozen pause+resume"}},
        {"pause settings page",
         [](ScreenKeysTest& t) {
             t.Drive();
             t.Click("btnPause");
             t.Click("btnShowSet");
         },
         "frozen settings",
         {"frozen pause+resume", "running hud", "frozen pause+resume"}},
        {"quit loading cover",
         [](ScreenKeysTest& t) {
             t.Drive();
             t.Click("btnPause");
             // The pause page and its RESUME button stay active beneath the loading cover. The
             // presses must still change nothing, so being active is not enough for a control to
             // be clicked.
             t.Click("btnQuit");
         },
         "frozen pause+resume cover",
         {"frozen pause+resume cover", "frozen pause+resume cover"}},
        {"crash, before the offer",
         [](ScreenKeysTest& t) { t.Crash(false); },
         "running hud",
         {"running hud"}},
        {"crash offer",
         [](ScreenKeysTest& t) { t.Crash(true); },
         "frozen offer",
         {"frozen offer", "frozen offer"}},
        {"results after a crash",
         [](ScreenKeysTest& t) {
             t.Crash(true);
             // Cancelling the offer leads to the results page, where the key has nothing to click.
             t.Click("btnCancel");
         },
         "frozen results",
         {"frozen results", "frozen results"}},
        {"timed-out results",
         [](ScreenKeysTest& t) { t.TimeOut(); },
         "frozen hud results clock=0",
         {"frozen hud results clock=0", "frozen hud results clock=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The framework has already called SetUp once, so each case first tears that scene down
        // and builds its own. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        c.enter(*this);
        ASSERT_EQ(ScreenNow(), c.before);
        for (const std::string& expected : c.afterEachPress) {
            PressBack();
            EXPECT_EQ(ScreenNow(), expected);
        }
        // Matches the two states whose names begin with "crash", before and during the offer, and
        // not "results after a crash". A press there must not bring the ended run back to life.
        if (std::string(c.state).starts_with("crash")) {
            EXPECT_TRUE(Mgr().over) << "the crashed run stays ended";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenKeysTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PadStart" : "Escape"; });

TEST_F(RaceTest, HornCameraAndPedalKeysDoNothingUnderThePauseScreen) {
    LoadRace();
    NoTraffic();
    FinishCountDown();
    ASSERT_TRUE(engine::UIInput::Click("btnPause"));
    Step();
    // The camera index is a lasting value, so a C press that got through the pause screen would
    // still show after the key is let go.
    const int camera = Mgr().currentCameraParentIndex;
    for (KeyCode key : {KeyCode::C, KeyCode::W, KeyCode::Space}) {
        Keys::SetKey(key, true);
        Step();
        Keys::SetKey(key, false);
        Step();
    }
    EXPECT_EQ(Mgr().currentCameraParentIndex, camera);
    EXPECT_EQ(Input().motorInput, 0.0f);
    EXPECT_FALSE(Mgr().useFull);
}

TEST_F(RaceTest, WithTheWheelSchemeArrowKeysTurnTheWheelAndLetItSpinBack) {
    LoadRace();
    FinishCountDown();
    Input().SwitchController(2);
    SteeringWheel& wheel = *Input().steeringWheel;
    Keys::SetKey(KeyCode::Right, true);
    Step(20);
    EXPECT_GT(wheel.GetAngle(), 100.0f) << "held right turns the wheel right";
    // Checks the second half of the path: the key turns the wheel, and the wheel's angle in turn
    // drives the steering input.
    EXPECT_GT(Input().steerInput, 0.4f);
    Keys::SetKey(KeyCode::Right, false);
    // The wheel has to be back at zero before A goes down, so that the -100 degrees below come
    // from the left turn alone.
    Step(60);
    EXPECT_NEAR(wheel.GetAngle(), 0.0f, 1e-3f) << "let go, the wheel spins back";
    Keys::SetKey(KeyCode::A, true);
    Step(20);
    EXPECT_LT(wheel.GetAngle(), -100.0f);
    Keys::SetKey(KeyCode::A, false);
}

}  // namespace
}  // namespace racetest
