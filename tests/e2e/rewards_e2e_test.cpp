// The daily sign-in and the bonus ticket game, walked through like a player; the local clock
// is moved by the script's `clock` command.
#include <gtest/gtest.h>

#include "Flows.h"
#include "rewards/Bonus.h"
#include "support/GameScript.h"

namespace {

std::string OpenSignIn() {
    return "click btnDaily\nwait 0.2\n";
}

TEST(RewardsE2E, FourSignInClaimsOneADayThenNoMore) {
    test::GameScript game;
    std::string script = "clock 2026-06-01 12:00:00\n" + e2e::ToGarage();
    const char* messages[] = {"Get 1 Ticket", "Get 1 Ticket And 2000 Coins",
                              "Get 1 Ticket And 5000 Coins", "Get 2 Ticket And 7000 Coins"};
    for (int day = 0; day < 4; ++day) {
        if (day > 0)
            script += "clock +1d\n";
        script += OpenSignIn() + "click btnSign\nwait 0.05\nexpect-text txt " + messages[day] +
                  "\ndump\n";
    }
    auto r = game.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    const int tickets[] = {11, 12, 13, 15};
    const int coins[] = {1000, 3000, 8000, 15000};
    for (int day = 0; day < 4; ++day) {
        EXPECT_EQ(r.Dump(day)["tickets"].asNumber(), tickets[day]) << "claim " << day + 1;
        EXPECT_EQ(r.Dump(day)["coins"].asNumber(), coins[day]) << "claim " << day + 1;
        EXPECT_EQ(r.Text(day, "txtPlayerTickets"), std::to_string(tickets[day]));
    }
    EXPECT_EQ(game.Prefs("get SIGNNUM"), "4");
    EXPECT_EQ(game.Prefs("get STR_TICKETS"), "15");

    // A fifth day pays nothing: the claim button is gone.
    r = game.Run("clock 2026-06-09 12:00:00\n" + e2e::ToGarage() + OpenSignIn() +
                 "click btnSign\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("btnSign"), std::string::npos) << r.err;
}

TEST(RewardsE2E, AClaimIsDueOnlyAFullDayAfterTheLast) {
    test::GameScript game;
    auto r = game.Run("clock 2026-06-01 12:00:00\n" + e2e::ToGarage() + OpenSignIn() +
                      "click btnSign\nwait 0.05\n"
                      "clock +23h\n" +
                      OpenSignIn() + "dump\nclick btnSign\n");
    EXPECT_EQ(r.exitCode, 2) << "the button is there but not yet interactable\n" << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    // The count-down shows what is left of the day (about an hour).
    const std::string left = r.Text(0, "txtNextSginTime");
    EXPECT_EQ(left.rfind("00:", 0), 0u) << left;
    EXPECT_EQ(r.Dump(0)["tickets"].asNumber(), 11);
    EXPECT_EQ(game.Prefs("get SIGNNUM"), "1");
}

TEST(RewardsE2E, ABonusSpinTakesATicketAndEndsOnAnAward) {
    test::GameScript game;
    const std::string open = e2e::ToGarage() + "click btnBonus\nwait 0.3\n";
    // While the strip runs, neither button can be used.
    auto r = game.Run("seed 4\n" + open + "click btnBonusStart\nwait 0.5\nclick btnBonusBack\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // From start to award: a ticket is spent; once the winner has been shown the page is
    // usable again and closes.
    r = game.Run("seed 4\n" + open +
                 "dump\nclick btnBonusStart\nwait 0.5\ndump\n"
                 "waitreal 14\nclick btnBonusBack\nwait 0.2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    const int before = static_cast<int>(r.Dump(0)["tickets"].asNumber());
    const int coins = static_cast<int>(r.Dump(0)["coins"].asNumber());
    EXPECT_EQ(r.Text(1, "txtPlayerTickets"), std::to_string(before - 1));
    EXPECT_EQ(r.Text(2, "Hint"), "<missing>") << "the bonus page has closed\n" << r.out;
    // The ticket is spent and one prize of the strip is paid, both saved.
    const int ticketsWon = std::stoi(game.Prefs("get STR_TICKETS").value_or("0")) - (before - 1);
    const int coinsWon =
        std::stoi(game.Prefs("get STR_COINS").value_or(std::to_string(coins))) - coins;
    bool aPrize = false;
    for (const Bonus::Prize& prize : Bonus::kPrizeTable)
        aPrize = aPrize || (prize.coins == coinsWon && prize.tickets == ticketsWon);
    EXPECT_TRUE(aPrize) << "won " << coinsWon << " coins and " << ticketsWon << " tickets";
}

}  // namespace
