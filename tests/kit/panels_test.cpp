// The on-screen forms of cross-promotion on the real templates: what they show, what a click
// does, the rewarded countdown with its confirmation, rotation and placement.
#include <gtest/gtest.h>

#include "content/KitTemplates.h"
#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/SDKMgr.h"
#include "kit/selfads/AnchorPresets.h"
#include "kit/selfads/FullCenterSelfAdsPanel.h"
#include "kit/selfads/FullSelfAdsPanel.h"
#include "kit/selfads/MoreSelfAdsPanel.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/SdkLoading.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "race/Ads.h"

namespace {

using QorinSDK::Ad::AdState;
using QorinSDK::SelfAds::FullSelfAdsPanel;
using QorinSDK::SelfAds::SelfAdsMgr;

// Looks a button up by its path below the panel. Returns null if the path leads nowhere or the
// object has no Button. The tests call onClick on the result directly, so no pointer position or
// hit test takes part.
engine::Button* ButtonAt(engine::Component& panel, std::string_view path) {
    auto* t = panel.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

// Runs the panels on the real templates with a catalogue of a single game. Whatever the rotation
// picks is then known in advance, and the tests can name the expected pictures and store page.
class PanelsTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        content::RegisterKitContent();
        UseLocalCatalogue(kittest::CatalogueXml({{"Neon Drift", "com.redlinestudio.neondrift", "1",
                                                  "NeonDriftIcon", "", "NeonDriftImage", ""}}));
    }
    // Filled by the callback from Record in the order of arrival. The tests look at its first and
    // last entries to check the sequence of a show.
    std::vector<AdState> states;
    QorinSDK::Ad::ActionAdState Record() {
        return [this](AdState s) { states.push_back(s); };
    }
    FullSelfAdsPanel* Full() { return SelfAdsMgr::Instance().fullSelfAdsPanelH.get(); }
    // Advances in steps of 0.05 seconds, so a span is covered by whole steps. Rounding in the
    // running sum may add one step, which is why tests of a deadline stop clearly before and after
    // it.
    void RunSeconds(double s) {
        for (double t = 0; t < s; t += 0.05)
            engine::Engine::Get().Tick(0.05);
    }
};

TEST_F(PanelsTest, MoreGamesPanelShowsCatalogueGamesAndOpensTheirStorePage) {
    auto& mgr = SelfAdsMgr::Instance();
    // The first argument decides whether the exit button is visible. It is hidden here, and the
    // second show at the end of the test turns it on.
    mgr.ShowMoreSelfAd(false, 10);
    auto* panel = mgr.moreSelfAdsPanelH.get();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    ASSERT_TRUE(panel->m_BtnGame1Image);
    EXPECT_EQ(panel->m_BtnGame1Image->sprite,
              engine::Resources::LoadTexture("SelfAds/Image/NeonDriftImage"));
    EXPECT_EQ(panel->m_BtnSelfAdImage->sprite,
              engine::Resources::LoadTexture("SelfAds/Image/NeonDriftIcon"));
    EXPECT_FALSE(panel->m_BtnExit->gameObject().activeSelf());
    ButtonAt(*panel, "ImgBg/BtnGame1")->onClick.Invoke();
    EXPECT_EQ(openedUrls,
              (std::vector<std::string>{
                  "https://store.example/store/apps/details?id=com.redlinestudio.neondrift"}));
    EXPECT_TRUE(Held("SelfAds_ShowMoreSelfAd_Click"));
    ButtonAt(*panel, "BtnClose")->onClick.Invoke();
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
    mgr.ShowMoreSelfAd(true, 10);
    // Closing only hides the panel. The next show must bring back the same object and set its exit
    // button again, not build a second panel.
    EXPECT_EQ(mgr.moreSelfAdsPanelH.get(), panel) << "the panel is reused";
    EXPECT_TRUE(panel->m_BtnExit->gameObject().activeSelf());
}

TEST_F(PanelsTest, ExitButtonQuitsTwoSecondsLaterWithTheCameraSoundOff) {
    // Gives the exit handler a tagged main camera with a listener to silence.
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* listener = cam->AddComponent<engine::AudioListener>();
    auto& mgr = SelfAdsMgr::Instance();
    mgr.ShowMoreSelfAd(true, 10);
    ButtonAt(*mgr.moreSelfAdsPanelH.get(), "ImgBg/BtnExit")->onClick.Invoke();
    // The sound goes off within the click itself, while the quit request follows about two seconds
    // later. The two runs below look at 1.9 and 2.1 seconds.
    EXPECT_FALSE(listener->enabled());
    RunSeconds(1.9);
    EXPECT_FALSE(engine::Engine::Get().quitRequested());
    RunSeconds(0.2);
    EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(PanelsTest, RewardedPanelAsksBeforeLeavingEarlyAndGrantsOnceAfterTheCountdown) {
    int rewards = 0;
    // Sets a known time scale, which the show must save, replace by 0 and put back at the end.
    engine::Time::timeScale(1);
    SelfAdsMgr::Instance().ShowRewardSelfAds(
        Record(), [&] { ++rewards; }, 10);
    auto* panel = Full();
    ASSERT_TRUE(panel);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const float length = panel->m_MaxCountDown;
    // The length is drawn for each show, so the test takes whatever was drawn and computes its own
    // waits from it.
    EXPECT_TRUE(length == 15 || length == 20 || length == 30);
    // The game's time scale is 0 during this run, yet the countdown has to go down, so it cannot
    // depend on scaled time.
    RunSeconds(length - 0.5);
    ButtonAt(*panel, "BtnClose")->onClick.Invoke();
    EXPECT_TRUE(panel->m_ImgConfirmWindow->activeSelf()) << "0.5 s left: ask first";
    const float left = panel->m_countDown;
    RunSeconds(1);
    // A full second passes with only about half a second left. An unpaused countdown would have
    // run out behind the question.
    EXPECT_EQ(panel->m_countDown, left) << "the countdown pauses while asking";
    ButtonAt(*panel, "ImgConfirmWindow/ImgBg/BtnResume")->onClick.Invoke();
    RunSeconds(1);
    EXPECT_LE(panel->m_countDown, 0);
    // The countdown is over, so this close goes through without asking. It grants the reward and
    // hides the panel.
    ButtonAt(*panel, "BtnClose")->onClick.Invoke();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), AdState::OnAdDidRecordImpression);
    // The reward is reported directly before the closing state, so a listener knows about it by
    // the time it hears that the panel has closed.
    EXPECT_EQ(states[states.size() - 2], AdState::OnAdReward);
    EXPECT_EQ(states.back(), AdState::OnAdClosed);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

TEST_F(PanelsTest, LeavingARewardedPanelEarlyGrantsNothing) {
    int rewards = 0;
    // A value other than 1 tells restoring the saved scale apart from merely setting it back to
    // normal.
    engine::Time::timeScale(0.5f);
    SelfAdsMgr::Instance().ShowRewardSelfAds(
        Record(), [&] { ++rewards; }, 10);
    auto* panel = Full();
    // Two seconds is well short of the shortest rewarded length, 15, so the close button has to
    // ask first.
    RunSeconds(2);
    ButtonAt(*panel, "BtnClose")->onClick.Invoke();
    // This is the close button inside the confirmation window. It confirms leaving, whereas the
    // one before it only opened the window.
    ButtonAt(*panel, "ImgConfirmWindow/ImgBg/BtnClose")->onClick.Invoke();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(std::count(states.begin(), states.end(), AdState::OnAdReward), 0);
    EXPECT_EQ(states.back(), AdState::OnAdClosed);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

// A plain panel shown over a rewarded one drops the reward, but the time scale the rewarded
// show saved comes back at Hide; a second rewarded show over the first keeps the saved scale.
TEST_F(PanelsTest, TheTimeScaleSavedByARewardedShowComesBackWhateverIsShownOverIt) {
    struct Case {
        const char* label;
        bool secondIsRewarded;
    };
    // The second show begins while the scale is already 0. If it saved that value as the one to
    // restore, Hide would leave the game frozen, so 0.75 has to survive from the first show.
    for (const Case c : {Case{"plain over rewarded", false}, Case{"rewarded twice", true}}) {
        SCOPED_TRACE(c.label);
        int rewards = 0;
        engine::Time::timeScale(0.75f);
        SelfAdsMgr::Instance().ShowRewardSelfAds(
            Record(), [&] { ++rewards; }, 10);
        auto* panel = Full();
        ASSERT_TRUE(panel);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        if (c.secondIsRewarded)
            SelfAdsMgr::Instance().ShowRewardSelfAds(
                Record(), [&] { ++rewards; }, 10);
        else
            panel->ShowFullSelfAd(
                Record(), [] { return SelfAdsMgr::Instance().GetSelfAd(); }, 10);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        // The length is read after the second show, because that show sets its own countdown.
        RunSeconds(panel->m_MaxCountDown + 0.5);
        ButtonAt(*panel, "BtnClose")->onClick.Invoke();
        EXPECT_FALSE(panel->gameObject().activeInHierarchy());
        EXPECT_EQ(engine::Time::timeScale(), 0.75f) << "the game is not left frozen";
        // The plain panel drops the pending reward callback, so the count stays 0. Two rewarded
        // shows still pay once, since the second replaces the first.
        EXPECT_EQ(rewards, c.secondIsRewarded ? 1 : 0);
    }
}

TEST_F(PanelsTest, PlainPanelCountsFiveSecondsAndShowsWholeSeconds) {
    SelfAdsMgr::Instance().ShowFullSelfAds(Record(), 10);
    auto* panel = Full();
    EXPECT_EQ(panel->m_MaxCountDown, 5);
    RunSeconds(0.1);
    // After 0.1 seconds 4.9 remain. The text drops the fraction and shows 4, while the ring shows
    // 4.9 / 5 = 0.98.
    EXPECT_EQ(panel->m_TxtCountDown->text(), "4");
    EXPECT_NEAR(panel->m_ImgCountDown->fillAmount, 0.98f, 0.011f);
    EXPECT_FALSE(panel->m_CloseDisable->gameObject().activeSelf());
    RunSeconds(4.5);
    // About 0.4 seconds remain, so the text already reads 0 although the countdown is still
    // running. Its background disappears only after the next half second.
    EXPECT_EQ(panel->m_TxtCountDown->text(), "0");
    RunSeconds(0.5);
    EXPECT_FALSE(panel->m_ImgCountDownBg->gameObject().activeSelf());
    ButtonAt(*panel, "BtnClose")->onClick.Invoke();
    EXPECT_EQ(states.back(), AdState::OnAdClosed);
    EXPECT_EQ(states[states.size() - 2], AdState::OnAdReward) << "a plain panel reports it too";
}

TEST_F(PanelsTest, TheAdFrontStartsTheKitOnceAndItsDebugKeyOpensTheMoreGamesPanel) {
    engine::GameObject::Create("Ads")->AddComponent<Ads>();
    // Two ad fronts in one scene, but the kit's start-up line may appear in the log only once.
    engine::GameObject::Create("Ads2")->AddComponent<Ads>();
    Frames(1);
    EXPECT_TRUE(QorinSDK::SDKMgr::Instance().m_IsInitedSDK);
    const auto lines = log->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.text == "InitSDK"; }),
              1)
        << "the second ad front does not start the kit again";
    // Holds the key for one frame and releases it for the next, so that the second use counts as a
    // new press.
    auto press = [&] {
        engine::Input::SetKey(engine::KeyCode::Alpha8, true);
        Frames(1);
        engine::Input::SetKey(engine::KeyCode::Alpha8, false);
        Frames(1);
    };
    press();
    auto* shown = SelfAdsMgr::Instance().moreSelfAdsPanelH.get();
    // The panel may not have been created at all, so the pointer is tested before its state is
    // read.
    EXPECT_FALSE(shown && shown->gameObject().activeInHierarchy())
        << "a player's game has no debug keys";
    // Switched on after the ad front has started, so the setting has to be looked up when the key
    // is pressed.
    UseKitSettings("\"debugKeys\": {\"enabled\": true}");
    press();
    auto* panel = SelfAdsMgr::Instance().moreSelfAdsPanelH.get();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
}

// Checks each draw from 0 to 99, including both edges. Draws 0 to 14 give 15 seconds, 15 to 29
// give 20, and the other 70 give 30.
TEST(PanelCountDown, RewardLengthFollowsTheDraw) {
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(FullSelfAdsPanel::RewardCountDownFor(r),
                  r <= 14 ? 15.0f : (r <= 29 ? 20.0f : 30.0f));
}

TEST_F(PanelsTest, CentredPanelRedrawsAtOnceAndOpensTheStore) {
    SelfAdsMgr::Instance().ShowFullCenterSelfAds(Record(), 10);
    auto* panel = SelfAdsMgr::Instance().fullCenterSelfAdsPanelH.get();
    ASSERT_TRUE(panel);
    // Read without running a frame, so the show call itself must fill in the game.
    EXPECT_EQ(panel->m_Name->text(), "Neon Drift");
    ButtonAt(*panel, "BtnGame1")->onClick.Invoke();
    EXPECT_EQ(openedUrls.size(), 1u);
    ButtonAt(*panel, "BtnGame1/BtnClose")->onClick.Invoke();
    EXPECT_EQ(states.back(), AdState::OnAdClosed);
}

TEST_F(PanelsTest, IconRotatesOnItsFirstFrameAndPlacesByPreset) {
    auto* canvas = engine::ui::CreateCanvas("Menu");
    auto* icon = SelfAdsMgr::Instance().ShowSelfAdIcon(QorinSDK::SelfAds::AnchorPresets::TopRight,
                                                       {-80.7f, -90.2f}, &canvas->transform(),
                                                       {1, 1, 1}, 10);
    ASSERT_TRUE(icon);
    auto* rt = icon->GetComponent<engine::RectTransform>();
    // The fraction is cut off towards zero: -80.7 becomes -80, where rounding or flooring would
    // give -81.
    EXPECT_EQ(rt->anchoredPosition.x, -80);
    EXPECT_EQ(rt->anchorMin.x, 1);
    // The icon picks its game during its first frame, so the game can be checked only after this.
    Frames(1);
    ASSERT_TRUE(icon->m_SelfAd);
    EXPECT_EQ(icon->m_SelfAd->Name(), "Neon Drift");
    icon->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(Held("SelfAds_ShowSelfAdIcon_Click"));
    EXPECT_EQ(openedUrls.size(), 1u);
}

TEST(AnchorPresetsTest, BottomStretchKeepsAnchors) {
    // This test does not use the fixture, so it resets the engine itself, here and again at the
    // end.
    engine::Engine::Reset();
    auto* go = engine::GameObject::Create("r");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0.2f, 0.3f};
    QorinSDK::SelfAds::RectTransformExtensions::SetAnchor(
        *rt, QorinSDK::SelfAds::AnchorPresets::BottomStretch, 5, 6);
    // This preset moves the element but leaves its anchors as they were. The second one overwrites
    // them, stretching from 0 to 1 across the width at the top edge.
    EXPECT_EQ(rt->anchorMin.x, 0.2f);
    EXPECT_EQ(rt->anchoredPosition.y, 6);
    QorinSDK::SelfAds::RectTransformExtensions::SetAnchor(
        *rt, QorinSDK::SelfAds::AnchorPresets::HorStretchTop);
    EXPECT_EQ(rt->anchorMin.x, 0);
    EXPECT_EQ(rt->anchorMax.x, 1);
    EXPECT_EQ(rt->anchorMin.y, 1);
    engine::Engine::Reset();
}

TEST_F(PanelsTest, LoadingOverlayShowsTipsThenTimesOut) {
    int timeouts = 0;
    // An empty text makes the overlay show its default line. The 5 is the time-out in seconds.
    ASSERT_TRUE(QorinSDK::Tools::SdkLoading::Show("", 5, [&] { ++timeouts; }));
    auto* overlay = QorinSDK::Tools::SdkLoading::Instance.get();
    ASSERT_TRUE(overlay);
    RunSeconds(4.9);
    EXPECT_EQ(overlay->txtLoading->text(), "Loading...");
    RunSeconds(0.2);
    // Just past the time-out, at about 5.1 seconds, the text is gone but the overlay is still
    // active. It hides itself within the two seconds that follow, and the time-out action has run
    // once by then.
    EXPECT_EQ(overlay->txtLoading->text(), "");
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    RunSeconds(2);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    EXPECT_TRUE(overlay->IsTimeOut());
    EXPECT_EQ(timeouts, 1);
}

}  // namespace

namespace {

// With several games in the catalogue, the two large slots of the more-games and the
// full-screen panels never show the same game, and each picture carries its game's name.
TEST_F(PanelsTest, TwoSlotPanelsShowTwoDifferentGamesWithTheirNames) {
    // Replaces the fixture's one-game catalogue, since two slots can only differ when there are
    // two games to choose from.
    UseLocalCatalogue(kittest::CatalogueXml({{"Neon Drift", "com.redlinestudio.neondrift", "2",
                                              "NeonDriftIcon", "", "NeonDriftImage", ""},
                                             {"Sky Courier", "com.redlinestudio.skycourier", "1",
                                              "SkyCourierIcon", "", "SkyCourierImage", ""}}));
    auto& mgr = SelfAdsMgr::Instance();
    // Reads the label a player sees in a slot. A missing slot gives "?", which makes the
    // comparison fail with readable text and not crash.
    auto nameOf = [](engine::Component& panel, const char* slot) {
        auto* t = panel.transform().Find(std::string("ImgBg/") + slot + "/TxtGameName");
        return t ? t->gameObject().GetComponent<engine::Text>()->text() : std::string("?");
    };
    // The games picked may change from one show to the next, so the rule is checked over twelve
    // rounds of both panels.
    for (int i = 0; i < 12; ++i) {
        mgr.ShowMoreSelfAd(false, 10);
        auto* more = mgr.moreSelfAdsPanelH.get();
        ASSERT_TRUE(more && more->m_ImageSelfAd1 && more->m_ImageSelfAd2);
        EXPECT_NE(more->m_ImageSelfAd1->Pacakge(), more->m_ImageSelfAd2->Pacakge());
        // The labels are compared after one tick, which gives the panel a frame to draw its
        // choice.
        RunSeconds(0.05);
        EXPECT_EQ(nameOf(*more, "BtnGame1"), more->m_ImageSelfAd1->Name());
        EXPECT_EQ(nameOf(*more, "BtnGame2"), more->m_ImageSelfAd2->Name());
        ButtonAt(*more, "BtnClose")->onClick.Invoke();

        mgr.ShowFullSelfAds({}, 10);
        FullSelfAdsPanel* full = Full();
        ASSERT_TRUE(full && full->m_ImageSelfAd1 && full->m_ImageSelfAd2);
        EXPECT_NE(full->m_ImageSelfAd1->Pacakge(), full->m_ImageSelfAd2->Pacakge());
        RunSeconds(0.05);
        EXPECT_EQ(nameOf(*full, "BtnGame2"), full->m_ImageSelfAd2->Name());
        // Hides the panel directly, so a round does not have to wait for the countdown.
        full->Hide();
    }
}

}  // namespace
