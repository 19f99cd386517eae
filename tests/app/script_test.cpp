// `redline --headless --script FILE`: the game walked through like a player, end to end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "support/SettledConsent.h"
#include "support/TempDir.h"

namespace {

// Feeds small scripts of clicks, key presses, waits and text checks to the headless game and
// judges the run by its exit status, its dumps on stdout and its messages on stderr. The fixture
// owns one temporary folder per test, holding the script, the error text and the profile. Run
// waits for the game to end and can be called repeatedly, each call being a restart on the same
// profile. The scripts expect status 0 for a full walk, 1 for a text that differs, and 2 for a
// step that can't be done or a script that can't be read.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ScriptTest : public ::testing::Test {
  protected:
    // Prepares the same data folder that Run hands to the game, before the first launch of each
    // test.
    void SetUp() override { testsupport::SettleConsentRegion(dir_.path() / "data"); }
    // Runs the headless game on a fresh profile with `script`.
    Result Run(const std::string& script) {
        // Every Run overwrites the script and the error file but leaves the data folder alone, so
        // a second Run in one test continues from what the first one saved.
        const auto file = dir_.path() / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(file) << script;
        const auto errFile = dir_.path() / "err.txt";
        const std::string cmd = std::string(REDLINE_BIN_DIR) + "/redline --headless --data-dir '" +
                                (dir_.path() / "data").string() + "' --script '" + file.string() +
                                "' 2>'" + errFile.string() + "'";
        Result r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe)
            return r;
        std::array<char, 4096> buf{};
        size_t n = 0;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
            r.out.append(buf.data(), n);
        const int status = pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read after pclose, when the game has finished writing its errors.
        std::ifstream in(errFile);
        r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    }
    // GoogleTest builds a new fixture for each test, so no profile passes from one test to
    // another.
    test::TempDir dir_;
};

TEST_F(ScriptTest, FirstLaunchThroughGarageMapAndModeIntoTheRace) {
    const Result r =
        Run("# menu, garage, map step, mode step, race\n"
            "wait 0.2\n"
            "dump\n"
            "click btnPlay\n"
            "wait 0.1\n"
            "expect-text txtSpeedUpCoins 600\n"
            "click btnNextCar\n"
            "wait 0.1\n"
            "click btnBuyCar\n"
            "wait 0.05\n"
            "expect-text txt NOT Enough Coins\n"
            "click btnPreCar\n"
            "click btnNext\n"
            "wait 0.1\n"
            "click btnMap0\n"
            "click btnNext\n"
            "wait 0.1\n"
            "click btnType2\n"
            "click btnPlay\n"
            "wait 4\n"
            "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each dump is one line, so the first newline parts the menu's state from the race's. With no
    // newline at all, npos + 1 wraps to 0: menu is then empty and its checks fail.
    const size_t second = r.out.find('\n') + 1;
    const std::string menu = r.out.substr(0, second);
    const std::string race = r.out.substr(second);
    EXPECT_NE(menu.find("\"scene\":\"Garage\""), std::string::npos) << menu;
    EXPECT_NE(menu.find("\"panels\":[\"MenuViewPresenter\"]"), std::string::npos) << menu;
    EXPECT_NE(race.find("\"scene\":\"Play0\""), std::string::npos) << race;
    EXPECT_NE(race.find("\"GameViewPresenter\""), std::string::npos) << race;
    EXPECT_NE(race.find("\"txtTime\""), std::string::npos) << race;  // a Timer map
    EXPECT_NE(race.find("\"time_scale\":1"), std::string::npos) << race;
}

TEST_F(ScriptTest, AMissingOrCoveredButtonEndsTheRunWithStatusTwo) {
    Result r = Run("click btnNope\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("btnNope"), std::string::npos) << r.err;
    // The garage's upgrade buttons lie under the menu: not clickable.
    r = Run("wait 0.1\nclick btnUpSpeed\n");
    // A button that exists but is covered gives the same status as one that doesn't exist.
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(ScriptTest, AWrongTextEndsTheRunWithStatusOne) {
    // The price shown is 600, as the first test confirms, so 601 must fail, and the message has to
    // quote the text actually found.
    const Result r = Run("wait 0.1\nclick btnPlay\nwait 0.1\nexpect-text txtSpeedUpCoins 601\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("reads \"600\""), std::string::npos) << r.err;
}

TEST_F(ScriptTest, ABadScriptIsRefusedBeforeTheGameRuns) {
    // The number of the faulty line is reported, here the only one.
    const Result r = Run("wait soon\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

TEST_F(ScriptTest, PressAndReleaseHoldAControlAndKeysAreAccepted) {
    const Result r =
        Run("wait 0.1\nclick btnPlay\nclick btnNext\nwait 0.1\nclick btnNext\nclick btnPlay\n"
            "wait 3.5\npress btnThrottleA\nwait 1\nrelease btnThrottleA\nkey Space down\n"
            "wait 0.1\nkey Space up\nrelease btnThrottleA\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;  // the second release: nothing is held any more
    EXPECT_NE(r.err.find("line 14"), std::string::npos) << r.err;
}

TEST_F(ScriptTest, AKeyBoundOnTheControlsPageIsThereAfterARestart) {
    // Shared by all three runs, since each is a new process that starts at the menu and must find
    // its way back to the controls page.
    const std::string open = "wait 0.2\nclick btnPlay\nwait 0.1\nclick btnSet\nclick btnControls\n";
    Result r = Run(open + "click btnKey1_boost\nkey X down\nwait 0.05\nkey X up\nwait 0.05\n" +
                   "expect-text txtKey1_boost X\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The binding to X was made by the previous process, so it can only come from the profile. The
    // horn's H shows that another key was left alone.
    r = Run(open + "expect-text txtKey1_boost X\nexpect-text txtKey1_horn H\n" +
            "click btnResetControls\nexpect-text txtKey1_boost Space\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A third start checks that the reset was saved too, not just shown on the page.
    r = Run(open + "expect-text txtKey1_boost Space\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScriptTest, PauseSettingsSwitchTheControlLayoutAtOnce) {
    const std::string race =
        "wait 0.1\nclick btnPlay\nclick btnNext\nwait 0.1\nclick btnNext\nclick btnPlay\n"
        "wait 3.5\n";
    // On a desktop the button layout comes first: the tilt layout's pedals are not there.
    Result r = Run(race + "press btnThrottleG\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The second race on the profile asks for an interstitial; this soon after start-up
    // none has loaded, so the centred cross-promotion panel stands in (closed by BtnClose).
    const std::string secondRace =
        "wait 0.1\nclick btnPlay\nclick btnNext\nwait 0.1\nclick btnNext\nclick btnPlay\n"
        "wait 3.5\nclick BtnClose\n";
    // This has to follow the run above, whose race counts as the first on this profile; in a first
    // race no panel would be there for BtnClose. The pedal refused before is now pressed within
    // the same race, right after the layout is switched.
    r = Run(secondRace +
            "click btnPause\nclick btnShowSet\nclick dropControl\nclick Item 0: Tilt\n"
            "click btnCloseSet\nclick btnResume\nwait 0.1\npress btnThrottleG\nwait 0.5\n"
            "release btnThrottleG\ndump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"GameViewPresenter\""), std::string::npos) << r.out;
}

}  // namespace
