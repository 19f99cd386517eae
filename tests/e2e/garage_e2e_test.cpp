// The garage walked through like a player: buying a car with and without the coins for it,
// upgrading a statistic to its top and past it, painting; what was bought stays bought.
#include <gtest/gtest.h>

#include "Flows.h"
#include "support/GameScript.h"

namespace {

TEST(GarageE2E, ALockedCarIsRefusedWithoutTheCoinsAndBoughtWithThem) {
    test::GameScript game;
    // The first launch's 1000 coins do not buy the next car.
    auto r = game.Run(e2e::ToGarage() +
                      "click btnNextCar\nwait 0.2\ndump\n"
                      "click btnBuyCar\nwait 0.05\n"
                      "expect-text txt NOT Enough Coins\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string price = r.Text(0, "txtCarCoin");
    ASSERT_NE(price, "<missing>") << "a locked car shows its price\n" << r.out;
    EXPECT_EQ(r.Dump(1)["coins"].asNumber(), 1000) << "nothing is taken";
    EXPECT_EQ(r.Text(1, "txtCarCoin"), price) << "still locked";

    ASSERT_TRUE(game.Prefs("set STR_COINS int 100000"));
    r = game.Run(e2e::ToGarage() +
                 "click btnNextCar\nwait 0.2\nclick btnBuyCar\nwait 0.05\n"
                 "expect-text txt Unlock Success\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int cost = std::stoi(price);
    EXPECT_EQ(r.Dump(0)["coins"].asNumber(), 100000 - cost);
    EXPECT_EQ(r.Text(0, "txtCarCoin"), "<missing>") << "the price goes with the lock\n" << r.out;
    EXPECT_EQ(game.Prefs("get STR_COINS"), std::to_string(100000 - cost));
    // Bought for good: the next launch shows the car without a price.
    r = game.Run(e2e::ToGarage() + "click btnNextCar\nwait 0.2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Text(0, "txtCarCoin"), "<missing>") << r.out;
}

TEST(GarageE2E, ThreeUpgradesReachMaxAndAFourthIsRefused) {
    test::GameScript game;
    ASSERT_TRUE(game.Prefs("set STR_COINS int 100000"));
    const auto r = game.Run(e2e::ToGarage() +
                            "dump\n"
                            "click btnUpSpeed\nwait 0.1\nexpect-text txt Upgrade Success\ndump\n"
                            "click btnUpSpeed\nwait 0.1\ndump\n"
                            "click btnUpSpeed\nwait 0.1\ndump\n"
                            "expect-text txtSpeedUpCoins Max\n"
                            "click btnUpSpeed\nwait 0.1\n"
                            "expect-text txt Highest Level\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 5u) << r.out;
    // Each upgrade costs what the button showed before it and raises the top speed.
    for (int i = 0; i < 3; ++i) {
        const int shownCost = std::stoi(r.Text(i, "txtSpeedUpCoins"));
        EXPECT_EQ(r.Dump(i)["coins"].asNumber() - r.Dump(i + 1)["coins"].asNumber(), shownCost)
            << "upgrade " << i + 1;
        EXPECT_GT(std::stoi(r.Text(i + 1, "txtMaxSpeed")), std::stoi(r.Text(i, "txtMaxSpeed")));
    }
    EXPECT_EQ(r.Dump(4)["coins"].asNumber(), r.Dump(3)["coins"].asNumber()) << "refused, free";
    EXPECT_EQ(r.Text(4, "txtMaxSpeed"), r.Text(3, "txtMaxSpeed"));
    // The levels and the wallet are saved: the next launch shows the same.
    const auto again = game.Run(e2e::ToGarage() + "expect-text txtSpeedUpCoins Max\ndump\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Dump(0)["coins"].asNumber(), r.Dump(4)["coins"].asNumber());
}

}  // namespace

namespace {

TEST(GarageE2E, PaintIsPaidOnlyWhenApplied) {
    test::GameScript game;
    const std::string paint = e2e::ToGarage() +
                              "click btnColor\nwait 0.3\n"
                              "expect-text Title PAINT\nclick btnColors3\n";
    // Trying a colour and closing the paint mode costs nothing and keeps the old paint.
    auto r =
        game.Run(paint + "click btnColorClose\nwait 0.3\nexpect-text Title PERFORMANCE\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["coins"].asNumber(), 1000);
    EXPECT_EQ(game.Prefs("get CarOK0STR_COLOR_R"), std::nullopt) << "no paint saved";
    // Applying it pays and saves the colour on the car.
    r = game.Run(paint + "click btnApplyColor\nwait 0.1\nexpect-text txt Success\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["coins"].asNumber(), 500);
    EXPECT_EQ(game.Prefs("get STR_COINS"), "500");
    EXPECT_NE(game.Prefs("get CarOK0STR_COLOR_R"), std::nullopt) << "the paint is saved";
}

}  // namespace
