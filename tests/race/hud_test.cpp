// The race screens' read-outs and dispatch on a real race scene.

#include "race/RaceFixture.h"
#include "screens/PauseViewPresenter.h"

namespace racetest {
namespace {

// The expected angles lie on one line, 165 - speed * 155 / 150, so 75 gives 165 - 77.5 = 87.5.
// From 150 up the needle stays at 10, which the 200 row checks, while the text goes on showing the
// real speed. The text is rounded to a whole number and padded to two digits, so 7.6 reads "08".
TEST_F(RaceTest, TheSpeedReadOutAndNeedleFollowTheSpeed) {
    LoadRace();
    GameInfoViewPresenter& info = *GameInfoViewPresenter::Instance;
    struct Case {
        float speed;
        const char* text;
        float angle;
    } cases[] = {{0, "00", 165},          {7.6f, "08", 157.15f}, {75, "75", 87.5f},
                 {123.4f, "123", 37.48f}, {150, "150", 10},      {200, "200", 10}};
    for (const Case& c : cases) {
        info.UpdateCurrentSpeed(c.speed);
        EXPECT_EQ(info.txtCurrentSpeed->text(), c.text);
        EXPECT_NEAR(info.imgIndic->GetComponent<engine::RectTransform>()->rotation, c.angle, 0.1f)
            << c.speed;
    }
}

TEST_F(RaceTest, FuelGaugeAndHighSpeedBadge) {
    LoadRace();
    Hud().UpdateImgFull(4.5f);
    EXPECT_FLOAT_EQ(Hud().imgFull->fillAmount, 0.45f);
    GameInfoViewPresenter& info = *GameInfoViewPresenter::Instance;
    info.ShowOrHideHighSpeed(true);
    engine::GameObject& badge = info.imgHighSpeed->gameObject();
    ASSERT_TRUE(badge.activeSelf());
    // The badge shows at most one decimal and drops a zero one: 12.04 rounds to 12.0 and reads
    // "12", while 12.36 reads "12.4".
    info.UpdateHighSpeed(12.04f);
    EXPECT_EQ(info.txtHighSpeed->text(), "12");
    info.UpdateHighSpeed(12.36f);
    EXPECT_EQ(info.txtHighSpeed->text(), "12.4");
}

TEST_F(RaceTest, PedalsGoToTheDriverInputByObjectName) {
    LoadRace();
    Press(Hud().btnThrottleG, true);
    Press(Hud().btnBrakeW, true);
    EXPECT_EQ(Input().motorInput, 1.0f);
    EXPECT_EQ(Input().handBrake, 1);
    EXPECT_TRUE(Car()->rearLight->activeSelf());
    Press(Hud().btnThrottleG, false);
    Press(Hud().btnBrakeW, false);
    EXPECT_EQ(Input().motorInput, 0.0f);
    EXPECT_EQ(Input().handBrake, 0);
    // The arrow layout's brake is recognised only under its own names.
    auto* stray = engine::GameObject::Create("btnBrakeA");
    // An object that merely carries the field's name must not brake. The press on the HUD's own
    // btnBrakeA below does, so the two calls together pin down which object counts.
    Hud().BtnAlways(stray, true);
    EXPECT_EQ(Input().handBrake, 0);
    Press(Hud().btnBrakeA, true);
    EXPECT_EQ(Input().handBrake, 1);
}

TEST_F(RaceTest, PauseShowsTheRunSoFarAndFreezesTheGame) {
    LoadRace();
    PauseViewPresenter& pause = *PauseViewPresenter::Instance;
    // Unlike the high-speed badge, the pause page keeps a zero decimal, so 2.04 reads "2.0KM".
    pause.UpdatePauseInfo(1234, 2.04f, 7, 12.36f);
    EXPECT_EQ(pause.txtScore->text(), "1234");
    EXPECT_EQ(pause.txtDistance->text(), "2.0KM");
    EXPECT_EQ(pause.txtMiss->text(), "7");
    EXPECT_EQ(pause.txtHightSpeed->text(), "12.4SEC");
    Hud().OnBtnPauseClick();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Hud().UIGameObject->activeSelf());
    EXPECT_EQ(Mgr().GameState, GameState::PAUSE);
    // Resuming has to undo all three effects of the pause click: the stopped time scale, the
    // hidden HUD and the PAUSE state.
    pause.ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Hud().UIGameObject->activeSelf());
    EXPECT_EQ(Mgr().GameState, GameState::PLAY);
}

TEST_F(RaceTest, GameOverResultsAndBestScoreOfTheMode) {
    LoadRace(0, Map::Type::No);
    OverViewPresenter& over = *OverViewPresenter::Instance;
    // The results follow the badge's format: 3.456 reads "3.5" and 12.04 reads "12", with no unit
    // after them.
    over.UpdateOverInfo(35, 98, 120, 3.456f, 7, 12.04f);
    EXPECT_EQ(over.txtDistance->text(), "3.5");
    EXPECT_EQ(over.txtHighSpeed->text(), "12");
    EXPECT_EQ(over.txtMiss->text(), "7");
    EXPECT_EQ(over.Score(), -1) << "a free map keeps no best score";
}

}  // namespace
}  // namespace racetest
