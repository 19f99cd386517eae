// The daily sign-in panel through the real menu scene, with the local clock moved by hand.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/PreferenceStore.h"
#include "rewards/Sign.h"
#include "savedstate/PlayerManager.h"
#include "support/MenuScene.h"

namespace {

namespace prefs = engine::PlayerPrefs;

class SignTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
    }
    // The argument true lets the search find the panel while it is hidden, which Shown relies on
    // after a close.
    Sign& Panel() { return *engine::FindObjectOfType<Sign>(true); }
    bool Shown() { return Panel().gameObject().activeInHierarchy(); }
    int Markers() {
        int n = 0;
        for (engine::Image* marker : Panel().Geteds)
            n += marker->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    void Open() { Click("btnDaily"); }
    PlayerManager& Player() { return *PlayerManager::Instance; }
};

TEST_F(SignTest, FourClaimsADayApartPayTheSequenceThenNothing) {
    struct Row {
        int tickets, coins;
        const char* message;
    };
    // Row n is what claim n pays, counting from 0. The message is compared word for word,
    // including "2 Ticket" in the last row.
    const Row rows[] = {{1, 0, "Get 1 Ticket"},
                        {1, 2000, "Get 1 Ticket And 2000 Coins"},
                        {1, 5000, "Get 1 Ticket And 5000 Coins"},
                        {2, 7000, "Get 2 Ticket And 7000 Coins"}};
    for (int claim = 0; claim < 4; ++claim) {
        Open();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Markers(), claim);
        ASSERT_TRUE(Clickable("btnSign")) << "claim " << claim;
        EXPECT_EQ(Active("txtNextSginTime"), nullptr);
        // The totals are read afresh for each claim, so each row is checked as a gain and not as a
        // running sum.
        const int coins = Player().Coins(), tickets = Player().Tickets();
        Click("btnSign");
        EXPECT_FALSE(Shown());  // a claim closes the panel
        EXPECT_EQ(Message(), rows[claim].message);
        EXPECT_EQ(Player().Tickets(), tickets + rows[claim].tickets);
        EXPECT_EQ(Player().Coins(), coins + rows[claim].coins);
        // The garage labels show the new totals at once.
        EXPECT_EQ(TextOf("txtPlayerCoin"), std::to_string(Player().Coins()));
        EXPECT_EQ(TextOf("txtPlayerTickets"), std::to_string(Player().Tickets()));
        EXPECT_EQ(prefs::GetInt("SIGNNUM"), claim + 1);

        // The next claim is not due an hour later, only a full day later.
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(3600));
        Open();
        EXPECT_EQ(Markers(), claim + 1);
        // After the fourth claim there is neither a button nor a count-down to look at, so only
        // the marker count is checked in that round.
        if (claim < 3) {
            EXPECT_FALSE(Clickable("btnSign"));
            EXPECT_EQ(TextOf("txtNextSginTime"), "22:59:60");
        }
        Click("btnClose");
        // Together with the hour above, 25 hours have passed since the claim, so the next one is
        // due when the loop opens the panel again.
        engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    }
    Open();
    EXPECT_EQ(Markers(), 4);
    EXPECT_EQ(Active("btnSign"), nullptr);
    EXPECT_EQ(Active("txtNextSginTime"), nullptr);
}

TEST_F(SignTest, TheCountDownRunsToTheDueMomentAndEnablesTheClaim) {
    Open();
    Click("btnSign");
    // 23 h 59 min 30 s after the claim.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(23 * 3600 + 59 * 60 + 30));
    Open();
    EXPECT_EQ(TextOf("txtNextSginTime"), "00:00:30");
    EXPECT_FALSE(Clickable("btnSign"));
    // The count-down reads the clock once per second of game time.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(10));
    // Just over a second of game time, enough for one reading of the clock. Game time does not
    // move the clock itself, or the text would show 19 and not 20.
    Seconds(1.05);
    EXPECT_EQ(TextOf("txtNextSginTime"), "00:00:20");
    // Brings the total to exactly 24 hours, so the due moment itself already opens the claim.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(20));
    Seconds(1.05);
    EXPECT_EQ(Active("txtNextSginTime"), nullptr);
    EXPECT_TRUE(Clickable("btnSign"));
}

TEST_F(SignTest, CountDownFieldsFollowTheElapsedTime) {
    using engine::TimeSpan;
    // Each field is taken from its own limit with no carry: 23 less the hours, 59 less the
    // minutes, 60 less the seconds. Ten hours give 13, 59 and 60, so the seconds run from 60 down
    // to 1 and never show 00. At 60 seconds the minute drops to 58 and the seconds start at 60
    // again.
    EXPECT_EQ(Sign::CountDownText(TimeSpan::FromSeconds(10 * 3600)), "13:59:60");
    EXPECT_EQ(Sign::CountDownText(TimeSpan::FromSeconds(0)), "23:59:60");
    EXPECT_EQ(Sign::CountDownText(TimeSpan::FromSeconds(59)), "23:59:01");
    EXPECT_EQ(Sign::CountDownText(TimeSpan::FromSeconds(60)), "23:58:60");
}

TEST_F(SignTest, ProgressSurvivesAReloadOfTheMenuScene) {
    Open();
    Click("btnSign");
    LoadMenu();
    Click("btnPlay");
    // Read before the panel is opened, so the count has to come back with the scene and not with
    // the click on the daily button.
    EXPECT_EQ(Panel().signNum, 1);
    Open();
    EXPECT_EQ(Markers(), 1);
    EXPECT_FALSE(Clickable("btnSign"));
}

TEST_F(SignTest, ClosingStopsTheCountDown) {
    Open();
    Click("btnSign");
    Open();
    Click("btnClose");
    EXPECT_FALSE(Shown());
    // The due moment passes while the panel is closed, and two seconds of frames leave time for a
    // count-down still running to act.
    engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    Seconds(2);
    EXPECT_FALSE(Shown());  // nothing reopens it
}

TEST_F(SignTest, AClockSetBackLeavesTheClaimClosed) {
    Open();
    Click("btnSign");
    // The elapsed time is now -7261 s, that is -2 h, -1 min and -1 s. Subtracting negative fields
    // pushes each one past its limit: 23 + 2, 59 + 1 and 60 + 1.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(-(2 * 3600 + 61)));
    Open();
    EXPECT_FALSE(Clickable("btnSign"));
    EXPECT_EQ(TextOf("txtNextSginTime"), "25:60:61");
}

TEST_F(SignTest, ADamagedSavedDateMakesTheNextClaimDue) {
    // The values go straight into the store and the menu is loaded after them, so the panel meets
    // them as saved data. Month 13 and day 42 make no date, but the count of 2 is still honoured:
    // the claim pays the third row.
    prefs::SetInt("SIGNNUM", 2);
    prefs::SetInt("Month_STR", 13);
    prefs::SetInt("Day_STR", 42);
    LoadMenu();
    Click("btnPlay");
    Open();
    EXPECT_EQ(Markers(), 2);
    ASSERT_TRUE(Clickable("btnSign"));
    Click("btnSign");
    EXPECT_EQ(Message(), "Get 1 Ticket And 5000 Coins");
}

}  // namespace
