// A race that ends in a crash, walked through like a player: the continue offer taken (the run
// goes on with its score) or declined (results, then back to the garage).
#include <gtest/gtest.h>

#include "Flows.h"
#include "support/GameScript.h"

namespace {

// With this seed the throttle-only run scores near misses before it crashes.
constexpr int kSeed = 2;

int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return -1;
    }
}

TEST(RaceE2E, DecliningTheContinueShowsTheResultsThenTheGarage) {
    test::GameScript game;
    const auto r = game.Run(e2e::ToCrash(kSeed) +
                            "dump\n"
                            "expect-text Offer CONTINUE?\n"
                            "click btnCancel\nwaitreal 0.2\ndump\n"
                            "click btnMenu\nwait 0.5\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;
    EXPECT_TRUE(r.PanelShown(0, "OverViewPresenter")) << r.out;
    EXPECT_EQ(r.Dump(0)["time_scale"].asNumber(-1), 0) << "the offer freezes the game";

    const int score = Number(r.Text(1, "txtScore"));
    EXPECT_GT(score, 0) << "no near miss before the crash; pick another seed\n" << r.out;
    EXPECT_EQ(r.Text(1, "txtHightScore"), r.Text(1, "txtScore")) << "first run is the best";
    const int runCoins = Number(r.Text(1, "txtCoins"));
    EXPECT_GT(runCoins, 0);
    EXPECT_EQ(r.Dump(1)["coins"].asNumber(), 1000 + runCoins) << "the run's coins are paid";

    EXPECT_EQ(r.Dump(2)["scene"].asString(), "Garage");
    EXPECT_FALSE(r.PanelShown(2, "OverViewPresenter"));
    EXPECT_EQ(r.Dump(2)["time_scale"].asNumber(-1), 1) << "the menu runs unfrozen";
    // Saved as a clean exit would: the wallet and the mode's best score.
    EXPECT_EQ(game.Prefs("get STR_COINS"), std::to_string(1000 + runCoins));
    EXPECT_EQ(game.Prefs("get STR_TYPESCORE0"), std::to_string(score));
}

TEST(RaceE2E, AcceptingTheContinueRacesOnWithTheScore) {
    // The same crash, declined on a profile of its own, tells the score at the crash.
    test::GameScript declined;
    const auto before = declined.Run(e2e::ToCrash(kSeed) + "click btnCancel\nwaitreal 0.2\ndump\n");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const int crashScore = Number(before.Text(-1, "txtScore"));
    ASSERT_GT(crashScore, 0) << before.out;

    test::GameScript game;
    // The rewarded card counts down 5 s; its reward continues the run behind the card, which
    // holds the game until it is closed.
    const auto r = game.Run(e2e::ToCrash(kSeed) +
                            "click btnFree\nwaitreal 6\ndump\n"
                            "click btnAdClose\nwait 0.1\ndump\n"
                            "wait 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;
    EXPECT_TRUE(r.PanelShown(0, "AdServiceRewarded")) << r.out;
    EXPECT_FALSE(r.PanelShown(0, "OverViewPresenter")) << "the reward has continued the run";
    const int coins = static_cast<int>(r.Dump(0)["coins"].asNumber());
    EXPECT_EQ(r.Dump(1)["scene"].asString().rfind("Play", 0), 0u) << "still in the race\n" << r.out;
    EXPECT_FALSE(r.PanelShown(1, "AdServiceRewarded")) << r.out;
    EXPECT_TRUE(r.PanelShown(1, "GameViewPresenter")) << r.out;
    EXPECT_FALSE(r.PanelShown(1, "OverViewPresenter")) << r.out;
    EXPECT_EQ(r.Dump(1)["time_scale"].asNumber(), 1);
    EXPECT_EQ(Number(r.Text(1, "txtScore")), crashScore) << "the score carries on";
    EXPECT_EQ(r.Dump(1)["coins"].asNumber(), coins) << "a continue adds no coins";
    EXPECT_EQ(coins, before.Dump(-1)["coins"].asNumber()) << "the wallet holds the run's coins";
    // Game time moves again: the run is racing, not frozen on the offer.
    EXPECT_GE(Number(r.Text(2, "txtScore")), crashScore);
    EXPECT_TRUE(r.PanelShown(2, "GameViewPresenter")) << r.out;
}

TEST(RaceE2E, ATimedMapRunsOutOfTimeWithoutAContinueOffer) {
    test::GameScript game;
    // The timed mode on the first map, steered against the right-hand side: with this seed
    // the car takes no time gate for long enough that the clock runs out before any crash.
    // Steered by tilt (the arrow key tilts the emulated device), chosen as a player would.
    ASSERT_TRUE(game.Prefs("set STR_CONTROL int 0"));
    const auto r =
        game.Run("seed 3\n" + e2e::ToGarage() +
                 "click btnNext\nwait 0.2\nclick btnMap0\nclick btnNext\nwait 0.2\nclick btnType2\n"
                 "click btnPlay\nwait 3.5\nexpect-text txtTime 57\n"
                 "key Right down\npress btnThrottleG\nwaitreal 300\ndump\n"
                 "click btnMenu\nwait 0.5\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;
    EXPECT_EQ(r.Dump(0)["scene"].asString(), "Play0");
    EXPECT_EQ(r.Text(0, "txtTime"), "0") << "no time-out with this seed any more?\n" << r.out;
    EXPECT_TRUE(r.PanelShown(0, "OverViewPresenter")) << r.out;
    EXPECT_EQ(r.Text(0, "Offer"), "<missing>") << "a time-out offers no continue\n" << r.out;
    EXPECT_EQ(r.Text(0, "txtHightScoreCaption"), "Best") << "straight to the results";
    EXPECT_EQ(r.Dump(0)["time_scale"].asNumber(-1), 0);
    EXPECT_EQ(r.Dump(1)["scene"].asString(), "Garage");
}

}  // namespace
