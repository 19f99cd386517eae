// The ad layer end to end inside the process: placements and their waterfalls on the frame
// loop's real-time clock, the orchestrator's start-up, and the built-in ad service's
// on-screen ads, offline and against a local ad server.
#include <gtest/gtest.h>

#include <optional>

#include "kit/AdsFixture.h"
#include "kit/ad/ConsentLink.h"
#include "kit/ad/NetworkUnits.h"
#include "kit/ad/selfads/SelfAdUnits.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/SDKMgr.h"
#include "kit/selfads/FullCenterSelfAdsPanel.h"
#include "kit/selfads/FullSelfAdsPanel.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/SdkLoading.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Http.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/ads/AdOverlay.h"
#include "support/AdServerProcess.h"

namespace {

using kittest::TestConfig;
using QorinSDK::SDKMgr;
using QorinSDK::Ad::AdState;

// Tests here start the kit, run frames for real seconds and then judge the ad layer by its
// overlays, the states of the units in each placement's list, and the log. Where a local server
// takes part, its request counter tells a reused ad from a new load. Replies, settings, stored
// preferences and the consent provider have to be in place before the kit starts, because start-up
// and the first loads use them. Time bounds are chosen just before and just after the timer under
// test, so changing a delay in the kit means changing the waits here too.
class AdsTest : public kittest::AdsFixture {};

TEST_F(AdsTest, OfflineRewardedCardGrantsAfterItsCountDownThenCloses) {
    StartKit(std::make_shared<TestConfig>());
    int granted = 0, cancelled = 0;
    SDKMgr::Instance().ShowReward([&] { ++granted; }, "", [&] { ++cancelled; }, "Network Error");
    ASSERT_TRUE(RunUntilReal([&] { return Shown("AdServiceRewarded"); }, 3));
    EXPECT_TRUE(engine::Time::held()) << "the game is held behind the card";
    // 4.5 s is still inside the count-down; the wait after the two checks allows up to 2 s more
    // for the reward.
    RunReal(4.5);
    EXPECT_EQ(granted, 0) << "no reward before the count-down ends";
    // Click reports whether the button could be pressed, so a false result stands for a missing
    // close button.
    EXPECT_FALSE(Click("btnAdClose")) << "no close button during the count-down";
    ASSERT_TRUE(RunUntilReal([&] { return granted == 1; }, 2));
    ASSERT_TRUE(Click("btnAdClose"));
    RunReal(0.2);
    EXPECT_FALSE(Shown("AdServiceRewarded"));
    EXPECT_FALSE(engine::Time::held());
    // Counted again after the close, which must neither grant a second time nor report a cancel.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(cancelled, 0);
}

using testsupport::LocalHttpServer;

// Accepts null and answers false, so the result of a search or an empty handle can be passed
// straight in. An inactive parent also makes the component invisible.
bool Visible(engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

// Load failures and a unit that never answers both move the waterfall to the next unit; the
// silent one only after 30 s of real time.
struct WaterfallCase {
    const char* label;
    int firstStatus;  // the first request's answer; 0 = never answers
    // Least time in seconds between the request and the second one. The test allows 0.05 s less
    // and 2 s more, so 30 accepts 29.95 up to 32.
    double beforeSecondRequest;
};

class Waterfall : public AdsTest, public ::testing::WithParamInterface<WaterfallCase> {};

TEST_P(Waterfall, MovesToTheNextUnit) {
    StartServer();
    // The total HTTP time-out of 120 s is far beyond the waterfall's 30 s, so in the silent case
    // it is the placement's own timer that moves on and not a failed request.
    UseAds("http://127.0.0.1:" + std::to_string(server->port()),
           R"("http": {"connectTimeoutMs": 500, "totalTimeoutMs": 120000, "maxBodyBytes": 65536})");
    // A request that never answers would hold every frame to its wait budget.
    engine::Http::SetFrameWaitMs(0);
    const int status = GetParam().firstStatus;
    // The status is captured by value because the reply function is stored in the fixture and can
    // outlive this local. Requests count from 1, and each one after the first is filled.
    adReply = [status](int request) {
        if (request > 1)
            return Fill("c2");
        // Ten minutes outlasts both the 40 s wait below and the HTTP time-out, so this answer
        // never arrives during the test.
        if (status == 0)
            return LocalHttpServer::Reply::Of(200, "{}").Delay(600000);
        return LocalHttpServer::Reply::Of(status, "server trouble");
    };
    StartKit(std::make_shared<TestConfig>());
    auto& itt = *Mgr().InterstitialManager;
    itt.RequestAd();
    // Read just after the request went out, so the measured wait can come out slightly short; the
    // 0.05 s of slack below covers that.
    const double start = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(RunUntilReal([&] { return adRequests >= 2; }, 40));
    const double waited = engine::Time::realtimeSinceStartup() - start;
    EXPECT_GE(waited, GetParam().beforeSecondRequest - 0.05);
    EXPECT_LT(waited, GetParam().beforeSecondRequest + 2);
    ASSERT_TRUE(
        RunUntilReal([&] { return itt.AdList()[1]->AdLoadState() == AdState::OnAdLoaded; }, 3));
    // The display state is separate from the load state: the failed unit ends as hidden while the
    // next one is loaded.
    EXPECT_EQ(itt.AdList()[0]->AdState(), AdState::OnAdHided) << "a failed unit is hidden";
    // An error status moves the waterfall through the failed load itself, so the time-out line may
    // appear only when the server stays silent.
    EXPECT_EQ(LogCount("AD: Request Time Out, ADType: Itt"), status == 0 ? 1 : 0);
    EXPECT_EQ(LogCount("AD: RequestAd Next Ad, Next Ad Id: 1, ADType: Itt"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, Waterfall,
                         ::testing::Values(WaterfallCase{"ServerError", 500, 0},
                                           WaterfallCase{"NoAnswer", 0, 30}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdsTest, BannerLoadedWhileHiddenIsShownByTheNextShowWithoutANewLoad) {
    StartServer();
    StartKit(std::make_shared<TestConfig>());
    auto& banner = *Mgr().BannerManager;
    // Hiding first means the load completes while the banner is not wanted, which is the state the
    // next show has to pick up.
    banner.HideAd();
    banner.RequestAd();
    ASSERT_TRUE(RunUntilReal([&] { return banner.IsLoaded(); }, 3));
    RunReal(0.2);
    // Passes when there is no banner overlay as well as when one exists but is inactive.
    EXPECT_FALSE(Shown("AdServiceBanner") &&
                 Visible(engine::FindObjectOfType<engine::ads::AdOverlay>()));
    // Remembered before the show, so that any load caused by the show or by the click changes the
    // counter and fails the comparison.
    const int requests = adRequests;
    SDKMgr::Instance().ShowBanner("");
    RunReal(0.2);
    EXPECT_TRUE(Shown("AdServiceBanner"));
    EXPECT_EQ(banner.CurShowedAd(), banner.AdList()[0].get());
    EXPECT_EQ(adRequests, requests) << "shown from the loaded view, no new load";
    EXPECT_TRUE(Click("btnAdBanner"));
    RunReal(0.3);
    // Must stop the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(openedUrls[0], "https://click.example/c1");
    EXPECT_EQ(adRequests, requests) << "a click-through and return does not reload the banner";
}

struct CoolDownCase {
    const char* label;
    bool testMode;
    // How often the second show is refused by the cool-down. The expected number of shows is 2
    // minus this: one in production, two in test mode.
    int atCoolDownLines;
};
class CoolDown : public AdsTest, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(CoolDown, SecondInterstitialThreeSecondsLater) {
    if (GetParam().testMode)
        WriteText(assetsDir / "appConfig.json", R"({"IsTestAd": true, "LogEnable": true})");
    auto config = std::make_shared<TestConfig>();
    config->loadInterstitial = true;
    StartKit(config);
    // Waits for a loaded ad first, so the show below can open it within a second and is not
    // measuring the load.
    ASSERT_TRUE(RunUntilReal([&] { return Mgr().InterstitialManager->IsLoaded(); }, 6));
    int next = 0;
    SDKMgr::Instance().ShowInterstitial(
        "", [&] { ++next; }, true, 5);
    ASSERT_TRUE(RunUntilReal([&] { return Shown("AdServiceInterstitial"); }, 1));
    RunReal(0.2);
    EXPECT_EQ(next, 1) << "the next action runs as the ad opens";
    // With the 0.2 s before and the 0.1 s after the close, the second request comes about 3.2 s
    // after the first ad showed, well inside the cool-down of 5 s passed to the call.
    RunReal(2.9);
    ASSERT_TRUE(Click("btnAdClose"));
    RunReal(0.1);
    SDKMgr::Instance().ShowInterstitial(
        "", [&] { ++next; }, true, 5);
    RunReal(0.2);
    // Holds in both modes: a show refused by the cool-down still runs the next action, so the game
    // is not left waiting.
    EXPECT_EQ(next, 2);
    EXPECT_EQ(LogCount("AD: ShowInterstitial at CD time 5"), GetParam().atCoolDownLines);
    EXPECT_EQ(LogCount("AD: ShowAd, ADType: Itt"), 2 - GetParam().atCoolDownLines);
}

INSTANTIATE_TEST_SUITE_P(Ads, CoolDown,
                         ::testing::Values(CoolDownCase{"Production", false, 1},
                                           CoolDownCase{"TestMode", true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

struct RewardCase {
    const char* label;
    double closeAfter;  // seconds after the card shows
    // Exactly one of the two is 1 in each case, since a closed card either granted its reward or
    // was cancelled.
    int granted, cancelled;
};
class RewardClose : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardClose, GrantsOnlyOnTheRewardEvent) {
    // allowSkip makes the close button usable during the count-down, which the early case needs at
    // 1.0 s; without it that click would fail.
    UseAds("", R"("adService": {"url": "", "offlineFillDelayMs": 300, "startUpDelayMs": 100,
                                "allowSkip": true})");
    auto config = std::make_shared<TestConfig>();
    // Without the reload the wait for a loaded ad after the close would run out.
    config->reloadReward = true;
    StartKit(config);
    int granted = 0, cancelled = 0;
    SDKMgr::Instance().ShowReward([&] { ++granted; }, "", [&] { ++cancelled; }, "Network Error");
    ASSERT_TRUE(RunUntilReal([&] { return Shown("AdServiceRewarded"); }, 3));
    RunReal(GetParam().closeAfter);
    ASSERT_TRUE(Click("btnAdClose"));
    RunReal(0.3);
    EXPECT_EQ(granted, GetParam().granted);
    EXPECT_EQ(cancelled, GetParam().cancelled);
    EXPECT_FALSE(engine::Time::held());
    // The placement reloads after the close; the new ad waits for the player's next request.
    ASSERT_TRUE(RunUntilReal([&] { return Mgr().RewardManager->IsLoaded(); }, 3));
    // Half a second gives a wrongly shown reload time to appear, and the count after it shows that
    // the reload granted nothing.
    RunReal(0.5);
    EXPECT_FALSE(Shown("AdServiceRewarded")) << "a reload never shows itself";
    EXPECT_EQ(granted, GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardClose,
                         ::testing::Values(RewardCase{"AfterTheCountDown", 5.3, 1, 0},
                                           RewardCase{"Early", 1.0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

// A load that stays unanswered must not keep the player waiting: the loading overlay gives up and
// the cross-promotion panel takes over. The long HTTP time-out set here keeps the request itself
// from failing first.
TEST_F(AdsTest, OverlayTimeOutBringsTheCrossPromotionReward) {
    StartServer();
    UseAds("http://127.0.0.1:" + std::to_string(server->port()),
           R"("http": {"connectTimeoutMs": 500, "totalTimeoutMs": 120000, "maxBodyBytes": 65536})");
    adReply = [](int) { return LocalHttpServer::Reply::Of(200, "{}").Delay(600000); };
    engine::Http::SetFrameWaitMs(0);  // the stalled request would hold every frame
    StartKit(std::make_shared<TestConfig>());
    int granted = 0;
    SDKMgr::Instance().ShowReward([&] { ++granted; }, "", {}, "Network Error");
    // Stops shortly before the 5 s count-down ends, so the panel must still be absent. The further
    // 2.5 s reach 7.3 s, just past the 5 s plus 2 s the overlay takes.
    RunReal(4.8);
    EXPECT_FALSE(Visible(QorinSDK::SelfAds::SelfAdsMgr::Instance().fullSelfAdsPanelH.get()));
    // Shows that a request really went out, so the panel follows from the silence and not from a
    // load that never started.
    EXPECT_GE(adRequests, 1);
    RunReal(2.5);  // 5 s count-down, then the time-out text for 2 s
    auto* panel = QorinSDK::SelfAds::SelfAdsMgr::Instance().fullSelfAdsPanelH.get();
    ASSERT_TRUE(Visible(panel)) << "the cross-promotion reward panel";
    // Opening the panel alone is not a reward.
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(Shown("AdServiceRewarded"));
}

TEST_F(AdsTest, RequestsBeforeStartUpAreDropped) {
    StartServer();
    UseAds("http://127.0.0.1:" + std::to_string(server->port()),
           R"("adService": {"url": "http://127.0.0.1:)" + std::to_string(server->port()) +
               R"(", "startUpDelayMs": -1})");
    // Passing false lets the test go on with the placements still uninitialised, which the request
    // below depends on.
    StartKit(std::make_shared<TestConfig>(), false);
    int next = 0;
    SDKMgr::Instance().ShowInterstitial(
        "", [&] { ++next; }, false, 5);
    RunReal(1);
    // The dropped request still runs the next action, so a game that asks too early is not
    // blocked.
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(LogHas("AD: RequestAd Ad Is Not Inited , ADType: Itt"));
    // Depending on whether the service is ready, the name is either held or already in the log,
    // and both are accepted.
    EXPECT_TRUE(Held("AD_Itt_Shd_RequestAd_AdNoInited_") ||
                LogHas("AD_Itt_Shd_RequestAd_AdNoInited"));
    // Together with the earlier second this makes 31 s, enough for the initialisation time-out to
    // be logged. The placement stays uninitialised afterwards and no request has reached the
    // server.
    RunReal(30);
    EXPECT_TRUE(LogHas("AD: Initialize Time Out"));
    EXPECT_FALSE(Mgr().InterstitialManager->IsInited());
    EXPECT_EQ(adRequests, 0);
}

TEST_F(AdsTest, EventStringCutsAndReplaces) {
    using QorinSDK::Ad::AdBase;
    // The limit and the cut differ: 20 characters pass unchanged, while 21 are cut to 19, as the
    // third check shows.
    EXPECT_EQ(AdBase::EventString("12345678901234567890"), "12345678901234567890");
    // Colon, space, angle brackets and dot each turn into one underscore, so ": <a>." becomes
    // three underscores, the letter and two more, which makes 19 characters in all.
    EXPECT_EQ(AdBase::EventString("Network error: <a>.b and more"), "Network_error___a__");
    EXPECT_EQ(AdBase::EventString("123456789012345678901"), "1234567890123456789");
    // The comma is not among the replaced characters and survives.
    EXPECT_EQ(AdBase::EventString("Code: 3, Message: No fill. Extra text"), "Code__3,_Message__N");
}

// Empty ids take no number: of the four entries only "a" and "b" become units, numbered 0 and 1
// without a gap. Each unit points to the one after it, and the null at the end is where the
// waterfall stops.
TEST_F(AdsTest, WaterfallSkipsEmptyIdsAndNumbersTheRest) {
    using QorinSDK::Ad::AdManagerBase;
    std::vector<QorinSDK::Ad::IAdPtr> list;
    AdManagerBase::CreateAds(
        list, {"", "a", "", "b"}, {}, {},
        [](int id, const std::string& adId, auto, auto) -> QorinSDK::Ad::IAdPtr {
            return std::make_shared<QorinSDK::Ad::Interstitial>(id, adId, false);
        });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Id(), 0);
    EXPECT_EQ(list[1]->Id(), 1);
    EXPECT_EQ(list[0]->NextAd(), list[1].get());
    EXPECT_EQ(list[1]->NextAd(), nullptr);
}

// One unit is asked four times, and its answers must go fail, load, fail, load.
TEST_F(AdsTest, SelfAdInterstitialAlternatesFailAndLoad) {
    StartKit(std::make_shared<TestConfig>());
    auto unit = std::make_shared<QorinSDK::Ad::SelfAds::Interstitial>(0, "SelfAd_Inters", false);
    std::vector<AdState> answers;
    for (int i = 0; i < 4; ++i) {
        // The callback also receives states other than the final two, so only loaded and failed
        // are recorded.
        unit->RequestAd([&](AdState s, QorinSDK::Ad::IAd*) {
            if (s == AdState::OnAdLoaded || s == AdState::OnAdFailedToLoad)
                answers.push_back(s);
        });
        // Lets the answer arrive before the next request, which keeps the four answers in order.
        RunReal(0.05);
    }
    EXPECT_EQ(answers, (std::vector<AdState>{AdState::OnAdFailedToLoad, AdState::OnAdLoaded,
                                             AdState::OnAdFailedToLoad, AdState::OnAdLoaded}));
}

// The consent module as the start-up sees it: answers the region query as told (or never)
// and closes the dialog with the given choice.
class ScriptedConsent : public QorinSDK::Ad::ConsentLink {
  public:
    std::optional<bool> region;  // none: the query never answers
    bool choice = true;
    int queries = 0, dialogs = 0;
    // Answers inside the call itself, so a known region costs no waiting. Without one the callback
    // is dropped and start-up has to rely on its own time limit.
    void IsGDPRApplicable2(std::function<void(bool)> done) override {
        ++queries;
        if (region)
            done(*region);
    }
    // The addresses are stored before the action runs, so they are recorded whatever start-up does
    // in response to the choice.
    void Show(const std::vector<std::string>& urls, std::function<void(bool)> action) override {
        ++dialogs;
        lastUrls = urls;
        if (action)
            action(choice);
    }
    // Does nothing and does not run its callback; no test here depends on the terms dialog.
    void ShowTermsOfService(const std::string&, const std::string&,
                            std::function<void()>) override {}
    std::vector<std::string> lastUrls;
};

class ConsentStartUp : public AdsTest {
  protected:
    // The provider goes in after the base set-up and before any test starts the kit. It hands out
    // a pointer to a member, which is valid only as long as this fixture.
    void SetUp() override {
        AdsTest::SetUp();
        QorinSDK::Ad::SetConsentProvider([this] { return &consent; });
    }
    // The provider captures this fixture, so it is removed before the rest is torn down; left in
    // place, the next test would get a dangling pointer.
    void TearDown() override {
        QorinSDK::Ad::SetConsentProvider({});
        AdsTest::TearDown();
    }
    // Measures real seconds from just before start-up until the reward placement is initialised.
    // If that does not happen the check fails without stopping, and about 10 s is returned. That
    // limit has to stay above the 7 s an unanswered query takes.
    double TimeToReady() {
        const double start = engine::Time::realtimeSinceStartup();
        StartKit(std::make_shared<TestConfig>(), false);
        EXPECT_TRUE(RunUntilReal([this] { return Mgr().RewardManager->IsInited(); }, 10));
        return engine::Time::realtimeSinceStartup() - start;
    }
    ScriptedConsent consent;
};

TEST_F(ConsentStartUp, AStoredRegionAnswerSkipsTheQueryTheWaitAndTheDialog) {
    // Three separate facts: the region answer is known, it was yes, and personalised ads were
    // refused.
    engine::PlayerPrefs::SetInt("SureEU", 1);
    engine::PlayerPrefs::SetInt("EU", 1);
    engine::PlayerPrefs::SetInt("EU_AcceptPersonalizedAds", 0);
    EXPECT_LT(TimeToReady(), 1);
    // The scripted region is left unset here, so a query would go unanswered and also break the
    // one-second bound.
    EXPECT_EQ(consent.queries, 0);
    EXPECT_EQ(consent.dialogs, 0);
    EXPECT_TRUE(Mgr().InterstitialManager->AdList()[0]->IsNpa()) << "the stored refusal holds";
}

TEST_F(ConsentStartUp, ARegionAnswerOfFalseIsStoredAndStartsTheAdsAtOnce) {
    consent.region = false;
    EXPECT_LT(TimeToReady(), 1);
    EXPECT_EQ(consent.queries, 1);
    EXPECT_EQ(consent.dialogs, 0);
    // The stored 1 means that the region is known, not that it was yes; the answer itself is in
    // the EU key. The default of -1 makes a missing key fail, while the default of 0 on the next
    // line accepts one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SureEU", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EU", 0), 0);
}

TEST_F(ConsentStartUp, ARefusalInTheDialogIsStoredAndMakesRequestsNonPersonalised) {
    consent.region = true;
    consent.choice = false;
    EXPECT_LT(TimeToReady(), 1);
    EXPECT_EQ(consent.dialogs, 1);
    ASSERT_EQ(consent.lastUrls.size(), 3u);
    EXPECT_EQ(consent.lastUrls[2], "https://game.example/privacy");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EU", 0), 1);
    // A refusal is stored as 0, so the default of -1 is needed to tell it from a key that was
    // never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EU_AcceptPersonalizedAds", -1), 0);
    EXPECT_TRUE(Mgr().RewardManager->AdList()[0]->IsNpa());
}

TEST_F(ConsentStartUp, AnUnansweredQueryStartsTheAdsAfterSevenSeconds) {
    const double waited = TimeToReady();
    EXPECT_GE(waited, 7);
    EXPECT_LT(waited, 8);
    EXPECT_TRUE(LogHas("AD: Init MobileAds Time Out"));
    // With no answer stored, a later start has nothing that would let it skip the query.
    EXPECT_EQ(engine::PlayerPrefs::HasKey("SureEU"), false) << "no answer is stored";
}

// Against the project's own ad server: fill, no-fill and errors reach the waterfall.
struct ServerCase {
    const char* label;
    std::vector<std::string> args;
    int loadedUnit;           // the first unit of the interstitial waterfall that loads
    // Must not be null, because the test reads its first character to see whether there is a line
    // to look for.
    const char* failureLine;  // logged for unit 0, or empty
};
class AgainstAdServer : public AdsTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(AgainstAdServer, InterstitialWaterfall) {
    // A local of the test, so the server process is there for every load and for the show at the
    // end.
    testsupport::AdServerProcess adServer(GetParam().args);
    ASSERT_TRUE(adServer.running()) << adServer.startOutput();
    UseAds(adServer.url(""));
    StartKit(std::make_shared<TestConfig>());
    auto& itt = *Mgr().InterstitialManager;
    itt.RequestAd();
    const auto& list = itt.AdList();
    ASSERT_TRUE(RunUntilReal(
        [&] { return list[GetParam().loadedUnit]->AdLoadState() == AdState::OnAdLoaded; }, 10));
    // Units before the expected one must have failed, not merely be pending. With unit 0 expected
    // the loop has nothing to check.
    for (int i = 0; i < GetParam().loadedUnit; ++i)
        EXPECT_EQ(list[i]->AdLoadState(), AdState::OnAdFailedToLoad) << i;
    if (*GetParam().failureLine) {
        EXPECT_TRUE(LogHas(GetParam().failureLine)) << GetParam().failureLine;
    }
    // Only a fill for the first unit is shown as well; the other cases end with the load states.
    // The empty next action is accepted.
    if (GetParam().loadedUnit == 0) {
        SDKMgr::Instance().ShowInterstitial("", {}, false, 5);
        ASSERT_TRUE(RunUntilReal([&] { return Shown("AdServiceInterstitial"); }, 2));
        EXPECT_TRUE(engine::Time::held());
    }
}

// In the two failing cases units 0 and 1 both fail and unit 2 still loads, so it does not depend
// on a fill from this server.
INSTANTIATE_TEST_SUITE_P(
    Ads, AgainstAdServer,
    ::testing::Values(ServerCase{"Fill", {"--fill", "1"}, 0, ""},
                      ServerCase{"NoFill", {"--fill", "0"}, 2, "Message: No fill."},
                      ServerCase{"Errors", {"--error-rate", "1"}, 2, "Message: HTTP 500"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
