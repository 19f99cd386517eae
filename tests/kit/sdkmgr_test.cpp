// Kit start-up and configuration: appConfig.json, the selection getters, the first-start key,
// and the facade's fallbacks while no ad orchestrator exists.
#include <gtest/gtest.h>

#include <fstream>
#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/AppConfig.h"
#include "kit/config/KitSettings.h"
#include "kit/config/SDKConfig.h"
#include "kit/config/SDKConfigImp.h"
#include "kit/config/SDKImp.h"
#include "kit/config/SDKMgr.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"

namespace {

using QorinSDK::SDKMgr;
using QorinSDK::Analytics::Analytics;

// Starts the kit from configuration texts that each test writes, and checks which ad units are
// chosen, what is logged and which events are raised. A test puts its texts in place, calls Start
// and looks at the result straight away. No frames are run here, so events are found in the held
// list rather than in a file. The tests at the end work on the parser and the settings alone,
// without starting the kit.
class SDKMgrTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        UseLocalCatalogue(kittest::CatalogueXml({{"A", "com.a.a", "1"}}));
    }
    void Start() {
        SDKMgr::Instance().InitSDK(std::make_shared<SDKImp>(), std::make_shared<SDKConfigImp>());
    }
    // Has to come before Start, which reads the file during InitSDK.
    void AppConfigText(const std::string& text) { WriteText(assetsDir / "appConfig.json", text); }
};

// expectConfig tells whether the text yields a configuration at all; expectTest tells which units
// are then used.
struct AppConfigCase {
    const char* label;
    std::optional<std::string> text;  // none: no file
    bool expectTest;
    bool expectConfig;
};

class AppConfigFiles : public SDKMgrTest, public ::testing::WithParamInterface<AppConfigCase> {};

TEST_P(AppConfigFiles, SelectTestOrProductionUnits) {
    // With no text the file is not written, which is different from the Empty case, where it
    // exists with nothing in it.
    if (GetParam().text)
        AppConfigText(*GetParam().text);
    Start();
    auto& c = QorinSDK::Config::SDKConfig::Instance();
    EXPECT_EQ(c.IsTest(), GetParam().expectTest);
    if (GetParam().expectTest) {
        EXPECT_EQ(c.AppID(), c.t_Appid());
        EXPECT_EQ(c.PackageName(), "com.base.pkg.test");
        EXPECT_EQ(c.BannerID1(), c.t_BannerID1());
        EXPECT_TRUE(LogHas("QorinSDK: 正在使用测试广告"));
    } else {
        EXPECT_EQ(c.AppID(), c.r_Appid());
        EXPECT_EQ(c.PackageName(), "com.redlinestudio.redlinehighway");
        EXPECT_EQ(c.BannerID1(), "") << "this game has no production banner units";
        EXPECT_EQ(c.InterstitialAdID1(), "ca-app-pub-1111111111111111/2222222222");
    }
    EXPECT_EQ(c.SelfAds_RewardedAdID(), "SelfAd_Reward");
    // Production units are used both when the configuration says so and when there is none. The
    // event and the warning tell these two apart.
    if (GetParam().expectConfig) {
        EXPECT_TRUE(Held("InitSDK_InitAppConfig_Success"));
    } else {
        EXPECT_TRUE(log->Contains("QorinSDK: AppConfig is null", engine::Log::Level::Warning));
        EXPECT_TRUE(Held("InitSDK_InitAppConfig_Failed_ConfigFileIsNull"));
    }
}

// A fault in one member, missing or of the wrong type, leaves that member false and the
// configuration valid. A fault in the whole document gives no configuration. Either way IsTest
// ends up false, so test units need an explicit true.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppConfigFiles,
    ::testing::Values(
        AppConfigCase{"Test", R"({"IsTestAd": true, "LogEnable": true})", true, true},
        AppConfigCase{"Production", R"({"IsTestAd": false, "LogEnable": true})", false, true},
        AppConfigCase{"MissingMember", R"({"LogEnable": true})", false, true},
        AppConfigCase{"WrongType", R"({"IsTestAd": "yes", "LogEnable": true})", false, true},
        AppConfigCase{"NoFile", std::nullopt, false, false},
        AppConfigCase{"Malformed", "{\"IsTestAd\": tru", false, false},
        AppConfigCase{"NotAnObject", "[true]", false, false},
        AppConfigCase{"Empty", "", false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The shipped file is the release's; the data directory's settings choose the test units.
TEST_F(SDKMgrTest, TheSettingsChooseTestUnitsOverTheShippedFile) {
    AppConfigText(R"({"IsTestAd": false, "LogEnable": true})");
    UseKitSettings("\"IsTestAd\": true");
    Start();
    EXPECT_TRUE(QorinSDK::Config::SDKConfig::Instance().IsTest());
    EXPECT_TRUE(LogHas("QorinSDK: 正在使用测试广告"));
}

// Reads the assets in the source tree, not a fixture's copy, so editing those files can fail this
// test.
TEST(ShippedConfiguration, IsAReleasesConfiguration) {
    // A file that cannot be opened reads as an empty string, which the checks below turn into a
    // failure.
    auto read = [](const char* name) {
        std::ifstream in(std::string(REDLINE_SOURCE_DIR) + "/assets/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto app = QorinSDK::Config::AppConfig::FromJson(read("appConfig.json"));
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->IsTestAd) << "the release uses its own units and package";
    auto kit = engine::Settings::FromTexts({{"kit.json", read("kit.json")}});
    // The fallback is true, the opposite of what is expected, so a missing key fails the test
    // instead of passing unnoticed.
    EXPECT_FALSE(kit.GetBool("kit.debugKeys.enabled", true));
    EXPECT_FALSE(kit.GetBool("kit.backend.enabled", true)) << "the placeholder address is off";
}

// The order inside InitSDK matters here: the line about test units is written before LogEnable
// takes effect, and the catalogue is loaded after it.
TEST_F(SDKMgrTest, LogEnableFalseSilencesLaterLinesButNotTheSelectionLine) {
    AppConfigText(R"({"IsTestAd": true, "LogEnable": false})");
    Start();
    EXPECT_TRUE(LogHas("QorinSDK: 正在使用测试广告"));
    EXPECT_FALSE(LogHas("SelfAds: Local Game:")) << "the catalogue starts after the switch";
    EXPECT_FALSE(engine::Log::enabled());
}

TEST_F(SDKMgrTest, FirstStartIsMarkedOnceAndASecondInitDoesNothing) {
    AppConfigText(R"({"IsTestAd": false, "LogEnable": true})");
    EXPECT_TRUE(SDKMgr::Instance().IsInitSDKFirst());
    Start();
    EXPECT_TRUE(Held("InitSDK_InitSDKFirst"));
    EXPECT_FALSE(SDKMgr::Instance().IsInitSDKFirst());
    // The default of 7 differs from the stored 0, which shows that the key was really written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("InitSDKFirst", 7), 0);
    const auto held = Analytics::EventList.size();
    // The first start logged InitSDK too; without clearing, the last check would find that line.
    log->Clear();
    Start();
    EXPECT_EQ(Analytics::EventList.size(), held);
    EXPECT_FALSE(LogHas("InitSDK"));
}

TEST_F(SDKMgrTest, LaterStartsOnTheDeviceSkipTheFirstStartEvent) {
    // The value that a first start leaves behind, as the test above shows.
    engine::PlayerPrefs::SetInt("InitSDKFirst", 0);
    Start();
    EXPECT_TRUE(Held("InitSDK"));
    EXPECT_FALSE(Held("InitSDK_InitSDKFirst"));
}

// The counters are read with no frames in between, so the callbacks must run inside the calls, and
// exactly once. A player is not left waiting for an ad that cannot come.
TEST_F(SDKMgrTest, WithoutAnAdOrchestratorRequestsContinueAtOnce) {
    int rewards = 0, nexts = 0;
    auto& mgr = SDKMgr::Instance();
    mgr.ShowReward([&] { ++rewards; }, "", {}, "Network Error");
    mgr.ShowInterstitial(
        "", [&] { ++nexts; }, true, 5);
    mgr.ShowBanner("");
    mgr.HideBanner();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(nexts, 1);
}

TEST_F(SDKMgrTest, PrivacyOpensTheConfiguredPage) {
    SDKMgr::ShowPrivacy();
    EXPECT_EQ(openedUrls, (std::vector<std::string>{"https://game.example/privacy"}));
}

// The lower-case key holds true, yet IsTestAd stays false: a name in another case is ignored, not
// matched loosely.
TEST(AppConfigParse, MembersMatchByExactName) {
    auto c = QorinSDK::Config::AppConfig::FromJson(R"({"istestad": true, "LogEnable": true})");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->IsTestAd);
    EXPECT_TRUE(c->LogEnable);
}

}  // namespace

TEST(DebugKeys, FollowTheSettingsInstalledLast) {
    struct Case {
        const char* kit;
        bool enabled;
    };
    // The order is part of the test. Each case expects the opposite of the one before, so an
    // answer kept from earlier settings would show up. The last one also shows that a text value
    // does not count as true.
    const Case cases[] = {
        {R"({"kit": {"debugKeys": {"enabled": true}}})", true},
        {R"({"kit": {}})", false},
        {R"({"kit": {"debugKeys": {"enabled": true}}})", true},
        {R"({"kit": {"debugKeys": {"enabled": "yes"}}})", false},
    };
    for (const Case& c : cases) {
        QorinSDK::Config::SetKitSettings(engine::Settings::FromTexts({{"kit.json", c.kit}}));
        // Asked twice, as the race asks every frame: the second answer is the first one kept.
        EXPECT_EQ(QorinSDK::Config::DebugKeysEnabled(), c.enabled) << c.kit;
        EXPECT_EQ(QorinSDK::Config::DebugKeysEnabled(), c.enabled) << c.kit;
    }
    // The settings are shared by the whole process, so the last case would otherwise stay in force
    // for later tests.
    QorinSDK::Config::ReloadKitSettings();
}
