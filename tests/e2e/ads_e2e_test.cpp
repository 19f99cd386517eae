// The game's advertising as a player meets it, on the real executable with the built-in ad
// service and no ad server: the free-coins reward in the garage and the start-up's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Flows.h"
#include "platform/services/JsonValue.h"
#include "support/GameScript.h"

namespace {

// Reads one JSON value a line, in file order, which the start-up test takes as the order of
// events. Lines that do not parse are skipped, and a file that cannot be opened gives an empty
// list.
std::vector<std::string> EventNames(const std::filesystem::path& dataDir) {
    std::vector<std::string> names;
    std::ifstream in(dataDir / "analytics" / "events.jsonl");
    std::string line;
    while (std::getline(in, line))
        if (auto v = engine::JsonValue::Parse(line))
            names.push_back((*v)["name"].asString());
    return names;
}

// Position of the first event with that name, or -1 when it never occurred; repeats later in the
// log do not matter.
long IndexOf(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : it - names.begin();
}

TEST(AdsE2E, GarageFreeCoinsArriveOnlyWithTheRewardEvent) {
    test::GameScript game;
    // The three dumps catch the card about 4 s after the click, at about 6 s, and after it is
    // closed, which separates the effect of the reward from that of closing.
    const auto r = game.Run(e2e::ToGarage() +
                            "click btnGetFree\nwaitreal 4\ndump\n"
                            "waitreal 2\ndump\n"
                            "click btnAdClose\nwaitreal 0.3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;
    EXPECT_TRUE(r.PanelShown(0, "AdServiceRewarded")) << r.out;
    EXPECT_EQ(r.Dump(0)["coins"].asNumber(), 1000) << "nothing during the count-down";
    EXPECT_EQ(r.Dump(1)["coins"].asNumber(), 6000) << "the reward event adds 5000";
    EXPECT_TRUE(r.PanelShown(1, "AdServiceRewarded")) << "granted while the card is still up";
    EXPECT_FALSE(r.PanelShown(2, "AdServiceRewarded")) << r.out;
    EXPECT_EQ(r.Dump(2)["coins"].asNumber(), 6000) << "closing adds nothing more";
    EXPECT_EQ(game.Prefs("get STR_COINS"), "6000");
}

TEST(AdsE2E, ClosingTheRewardedCardEarlyAddsNothing) {
    test::GameScript game;
    std::filesystem::create_directories(game.dataDir());
    // The settings have to be on disk before the game starts. The stream is a temporary, so it is
    // flushed and closed at the end of this statement.
    std::ofstream(game.dataDir() / "settings.json")
        << R"({"kit": {"adService": {"allowSkip": true}}})";
    // The card is closed after 1.5 s and the wait then runs to about 7.5 s, past the 6 s at which
    // the uninterrupted card has paid, so a late reward would show in the second dump.
    const auto r = game.Run(e2e::ToGarage() +
                            "click btnGetFree\nwaitreal 1.5\ndump\n"
                            "click btnAdClose\nwaitreal 6\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;
    EXPECT_TRUE(r.PanelShown(0, "AdServiceRewarded")) << r.out;
    EXPECT_FALSE(r.PanelShown(1, "AdServiceRewarded")) << r.out;
    EXPECT_EQ(r.Dump(1)["coins"].asNumber(), 1000);
    // A store without the key counts as the unchanged starting balance.
    EXPECT_EQ(game.Prefs("get STR_COINS").value_or("1000"), "1000");
}

TEST(AdsE2E, FirstStartWithoutAnAdServerStartsTheAdsThenPreloads) {
    test::GameScript game;
    const auto r = game.Run("waitreal 6\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto names = EventNames(game.dataDir());
    const long init = IndexOf(names, "InitSDK_InitADMgr");
    const long success = IndexOf(names, "InitSDK_InitADMgr_Success");
    const long load = IndexOf(names, "AD_LoadAds");
    const long banner = IndexOf(names, "AD_Banner_Should_RequestAd");
    const long itt = IndexOf(names, "AD_Itt_Should_RequestAd");
    // Only the first position needs this check: each later one must be greater than the one
    // before, so an absent event, at -1, fails its comparison.
    ASSERT_GE(init, 0);
    EXPECT_LT(init, success);
    EXPECT_LT(success, load);
    EXPECT_LT(load, banner) << "the second banner placement is preloaded first";
    EXPECT_LT(banner, itt) << "then the interstitials";
    EXPECT_EQ(IndexOf(names, "AD_Reward_Should_RequestAd"), -1) << "rewarded ads load on demand";
    EXPECT_EQ(IndexOf(names, "InitSDK_InitADMgr_TimeOut"), -1);
}

}  // namespace
