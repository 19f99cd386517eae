// The garage's replays window and the game-over screen's WATCH REPLAY: each opens the race it
// names in a window of its own (another copy of the game with --replay FILE), and a race that
// is not on the shelf cannot be clicked.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/config/KitReset.h"
#include "platform/core/Time.h"
#include "platform/services/DataDir.h"
#include "platform/services/Host.h"
#include "platform/ui/UIInput.h"
#include "race/RaceFixture.h"
#include "race/replay/RaceRecorder.h"
#include "race/replay/ReplayShelf.h"
#include "screens/OverViewPresenter.h"
#include "support/MenuScene.h"
#include "support/TempDir.h"

namespace screenstest {
namespace {

namespace fs = std::filesystem;

// Puts the game's data in a temporary directory and catches each request to start another copy of
// the game, so the tests compare command lines and no process is launched. Races must be shelved
// before `OpenReplays`, which loads the menu and opens the window.
class ReplaysWindowTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        test::MenuSceneTest::SetUp();
        engine::DataDir::Use(dir_.path());
        engine::Host::SetRunHandler([this](const std::vector<std::string>& args) {
            started_.push_back(args);
            // Returning true tells the caller that the copy started.
            return true;
        });
    }
    void TearDown() override {
        // The handler holds `this`, so it is removed before the fixture goes away; a later call
        // would otherwise write into a destroyed `started_`.
        engine::Host::SetRunHandler({});
        test::MenuSceneTest::TearDown();
    }
    // The file holds just a heading line, so mode and score can be known to the window only
    // through the file name. An empty `score` stands for a race that ended without one.
    fs::path Shelve(const std::string& stamp, int mode, std::optional<int> score) {
        fs::create_directories(dir_ / "replays");
        const fs::path file = dir_ / "replays" / race::replay::ReplayFileName(stamp, mode, score);
        std::ofstream(file) << "redline-replay 1\n";
        return file;
    }
    void OpenReplays() {
        LoadMenu();
        Click("btnPlay");
        Frames(5);
        Click("btnReplays");
        Frames(2);
    }
    test::TempDir dir_{"redline-replays-window"};
    std::vector<std::vector<std::string>> started_;
};

TEST_F(ReplaysWindowTest, TheLastRaceAndEachModesBestPlayInAWindowOfTheirOwn) {
    // The best timed race is older than the weaker one of 40, and the newest race has no score, so
    // picking the latest file as the best, or the best as the last, would show up below.
    const fs::path bestTimed = Shelve("20261224-200000-000", 2, 900);
    Shelve("20261224-200100-000", 2, 40);
    const fs::path bestPolice = Shelve("20261224-200200-000", 0, 300);
    const fs::path last = Shelve("20261224-200300-000", 2, std::nullopt);  // cut short
    OpenReplays();
    EXPECT_EQ(TextOf("btnReplayBest2Text"), "BEST TIMED  900");
    EXPECT_FALSE(Clickable("btnReplayBest1")) << "no two-way race is on the shelf";
    EXPECT_FALSE(Clickable("btnReplayBest3"));

    Click("btnReplayLast");
    Click("btnReplayBest2");
    Click("btnReplayBest0");
    const std::vector<std::vector<std::string>> want = {{"--replay", last.string()},
                                                        {"--replay", bestTimed.string()},
                                                        {"--replay", bestPolice.string()}};
    // Comparing the whole list checks the order and also that each click started exactly one copy.
    EXPECT_EQ(started_, want);

    Click("btnReplaysClose");
    Frames(2);
    EXPECT_TRUE(Clickable("btnReplays"));
    EXPECT_FALSE(Clickable("btnReplayLast"));
}

TEST_F(ReplaysWindowTest, AnEmptyShelfOffersNothingToWatch) {
    OpenReplays();
    EXPECT_EQ(TextOf("btnReplayLastText"), "NO RACE YET");
    for (const char* b :
         {"btnReplayLast", "btnReplayBest0", "btnReplayBest1", "btnReplayBest2", "btnReplayBest3"})
        EXPECT_FALSE(Clickable(b)) << b;
    EXPECT_TRUE(started_.empty());
}

// Drives a real race with the recorder running, then follows the replay button to the file it
// names. Launches are caught as in the window's tests above.
class WatchAfterCrashTest : public racetest::RaceTest {
  protected:
    void SetUp() override {
        QorinSDK::ResetKitState();
        RaceTest::SetUp();
        engine::DataDir::Use(dir_.path());
        engine::Host::SetRunHandler([this](const std::vector<std::string>& args) {
            started_.push_back(args);
            return true;
        });
    }
    void TearDown() override {
        // The recorder goes first, while the race and the temporary directory it records into
        // still exist.
        race::replay::RaceRecorder::Uninstall();
        engine::Host::SetRunHandler({});
        RaceTest::TearDown();
        QorinSDK::ResetKitState();
    }
    // A frame as the window runs one: the recorder notes it, then the engine ticks it.
    void Frame() {
        // Recorder and engine get the same step, so the recorded frame times are those the race
        // was run with.
        const double dt = engine::Time::fixedDeltaTime();
        race::replay::RaceRecorder::Instance()->BeforeFrame(dt);
        engine::Engine::Get().Tick(dt);
        ++frames_;
    }
    test::TempDir dir_{"redline-watch-after-crash"};
    std::vector<std::vector<std::string>> started_;
    int frames_ = 0;
};

TEST_F(WatchAfterCrashTest, WatchReplayOnTheResultsPlaysTheRaceJustDriven) {
    // Installed before the race loads, so the recording covers it from its first frame.
    race::replay::RaceRecorder::Install(dir_ / "replays");
    LoadRace(0, Map::Type::One);
    NoTraffic();
    while (!Mgr().start)
        Frame();
    Press(Hud().btnThrottleA, true);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Ends the race by hand, without needing an obstacle to hit.
    Mgr().over = true;
    Mgr().CarCollisionOver(nullptr);
    // The limit of 200 frames keeps the loop from running forever if the game never freezes; the
    // check after it tells a freeze from a loop that ran out.
    for (int i = 0; i < 200 && engine::Time::timeScale() != 0.0f; ++i)
        Frame();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    OverViewPresenter::Instance->btnCancelActive();
    // This frame runs after the freeze. It is counted in `frames_` but must not be recorded, which
    // is what the strict upper bound at the end relies on.
    Frame();
    ASSERT_TRUE(engine::UIInput::Click("btnReplay"));
    ASSERT_EQ(started_.size(), 1u);
    ASSERT_EQ(started_[0].size(), 2u);
    EXPECT_EQ(started_[0][0], "--replay");

    race::replay::Replay watched;
    std::string error;
    // Loads the very path handed to the new copy, so the file must be finished and readable by the
    // time of the click.
    ASSERT_TRUE(race::replay::Load(started_[0][1], watched, error)) << error;
    EXPECT_TRUE(watched.complete);
    // Every frame up to the one the game-over screen froze the game in; none after.
    EXPECT_GT(watched.Frames(), 60u);
    EXPECT_LT(watched.Frames(), static_cast<std::uint64_t>(frames_));
}

}  // namespace
}  // namespace screenstest
