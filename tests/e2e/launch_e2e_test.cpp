// A first launch walked through to the race: menu, garage, map step, mode step, count-down,
// racing; each step checked on what the player would see.
#include <gtest/gtest.h>

#include "Flows.h"
#include "support/GameScript.h"

namespace {

TEST(LaunchE2E, FirstLaunchThroughMenuGarageMapAndModeIntoTheRace) {
    test::GameScript game;
    const auto r = game.Run(
        "seed 1\nwait 0.2\ndump\n"
        "click btnPlay\nwait 0.2\ndump\n"
        "click btnNext\nwait 0.2\nexpect-text StepTitle SELECT MAP\nclick btnMap1\ndump\n"
        "click btnNext\nwait 0.2\nexpect-text StepTitle SELECT MODE\nclick btnType1\ndump\n"
        "click btnPlay\nwait 0.5\ndump\n"
        "wait 3\npress btnThrottleA\nwait 2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 6u) << r.out;
    // The menu on a fresh profile: the starting wallet.
    EXPECT_EQ(r.Dump(0)["scene"].asString(), "Garage");
    EXPECT_TRUE(r.PanelShown(0, "MenuViewPresenter")) << r.out;
    EXPECT_EQ(r.Dump(0)["coins"].asNumber(), 1000);
    EXPECT_EQ(r.Dump(0)["tickets"].asNumber(), 10);
    // The garage replaces the menu and shows the wallet.
    EXPECT_TRUE(r.PanelShown(1, "CarsViewPresenter"));
    EXPECT_FALSE(r.PanelShown(1, "MenuViewPresenter"));
    EXPECT_EQ(r.Text(1, "txtPlayerCoin"), "1000");
    EXPECT_TRUE(r.PanelShown(2, "MapViewPresenter"));
    EXPECT_TRUE(r.PanelShown(3, "MapViewPresenter"));
    // The chosen map's race scene, counting down, then racing on the HUD.
    EXPECT_EQ(r.Dump(4)["scene"].asString(), "Play1") << r.out;
    EXPECT_FALSE(r.PanelShown(4, "MapViewPresenter"));
    EXPECT_EQ(r.Dump(5)["scene"].asString(), "Play1");
    EXPECT_TRUE(r.PanelShown(5, "GameViewPresenter")) << r.out;
    EXPECT_EQ(r.Dump(5)["time_scale"].asNumber(), 1);
    EXPECT_EQ(r.Text(5, "txtTime"), "<missing>") << "the chosen mode keeps no clock";
    EXPECT_GT(std::stoi(r.Text(5, "txtCurrentSpeed")), 0) << r.out;
}

}  // namespace
