// Replays of the windowed game, run as a player's machine runs them: a scripted race in the
// window is saved into replays/, and `redline --replay` of that file races to the same figures
// as the race did (and as `redline-sim --replay` does), on a profile of its own; a refused or
// cut-short file says so; a kill in the middle of a race leaves a short replay and a profile
// that still opens.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "DesktopFixture.h"
#include "RunTool.h"
#include "race/replay/Replay.h"
#include "race/replay/ReplayShelf.h"
#include "support/SettledConsent.h"
#include "support/TempDir.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

// From the menu into a race on the shown map and mode, throttle held and a little steering,
// through the crash and the advertisement after it; the script then ends, and the window
// with it.
constexpr const char* kRaceToCrash =
    "seed 5\nwait 0.2\nclick btnPlay\nwait 0.2\nclick btnNext\nwait 0.2\nclick btnNext\n"
    "wait 0.2\nclick btnPlay\nwait 3.5\npress btnThrottleA\nkey Right down\nwait 0.5\n"
    "key Right up\nkey H down\nwait 0.1\nkey H up\nwaitreal 14\nclick btnAdClose\n"
    "waitreal 0.5\n";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The figures without the ones that measure the machine.
std::string Figures(std::string json) {
    json = std::regex_replace(json, std::regex(R"("wall_seconds": [0-9.]+, )"), "");
    json = std::regex_replace(json, std::regex(R"("sim_speed": [0-9.]+, )"), "");
    const size_t end = json.find('}');
    return end == std::string::npos ? json : json.substr(0, end + 1);
}

// The figures the game logged for the race it saved as `file`.
std::string LoggedFigures(const fs::path& dataDir, const fs::path& file) {
    const std::string log = ReadAll(dataDir / "log.txt");
    const std::string key = "replay: race " + file.filename().string() + " ";
    const size_t at = log.find(key);
    if (at == std::string::npos)
        return {};
    return Figures(log.substr(at + key.size(), log.find('\n', at) - at - key.size()));
}

// The profile's files and their contents.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = ReadAll(e.path());
    return files;
}

class ReplayWindowTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (!xvfbError_.empty())
            GTEST_SKIP() << xvfbError_;
        ASSERT_TRUE(testsupport::SettleConsentRegion(data()));
    }
    fs::path data() const { return dir_ / "data"; }
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    // A window frame budget that plays `replay` to its end at 4x.
    static std::string FramesFor(const race::replay::Replay& replay) {
        return std::to_string(replay.Frames() / 2 + 300);
    }
    // Plays the replay at `path` in the window at 4x and headless: both print `raced`.
    void ExpectBothReplaysPrint(const fs::path& path, const race::replay::Replay& replay,
                                const std::string& raced) const {
        ToolResult again =
            RunTool("redline", {"--data-dir", data().string(), "--replay", path.string(), "--speed",
                                "4", "--no-vsync", "--frames", FramesFor(replay)});
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_EQ(Figures(again.out), raced) << "in the window";
        ToolResult sim = RunTool("redline-sim", {"--replay", path.string()});
        EXPECT_EQ(sim.exitCode, 0);
        EXPECT_EQ(Figures(sim.out), raced) << "headless";
    }
    // Races the script `steps` (written as `name`) in the window on this profile; `saved` is the
    // replay shelf's last race afterwards.
    void RaceInWindow(const std::string& name, const std::string& steps,
                      std::optional<race::replay::ShelfEntry>& saved) const {
        const fs::path script = Write(name, steps);
        ToolResult race = RunTool(
            "redline", {"--data-dir", data().string(), "--no-vsync", "--script", script.string()});
        ASSERT_EQ(race.exitCode, 0) << race.out;
        saved = race::replay::LastRace(data() / "replays");
    }
    test::TempDir dir_{"redline-replay-window"};
};

TEST_F(ReplayWindowTest, AScriptedRaceReplaysToTheSameFiguresInTheWindowAndHeadless) {
    std::optional<race::replay::ShelfEntry> saved;
    ASSERT_NO_FATAL_FAILURE(RaceInWindow("race.txt", kRaceToCrash, saved));
    ASSERT_TRUE(saved) << "no replay saved";
    ASSERT_TRUE(saved->score) << "the race's replay was not finished: " << saved->path;
    const std::string raced = LoggedFigures(data(), saved->path);
    ASSERT_NE(raced.find("\"over\": true"), std::string::npos) << "no crash: " << raced;

    race::replay::Replay replay;
    std::string error;
    ASSERT_TRUE(race::replay::Load(saved->path.string(), replay, error)) << error;
    EXPECT_TRUE(replay.complete);

    const auto before = Snapshot(data());
    ExpectBothReplaysPrint(saved->path, replay, raced);
    EXPECT_EQ(Snapshot(data()), before) << "the replay touched the player's profile";
}

// The tilt scheme steers by the device's tilt (here the arrow keys tilt it): the window keeps
// that steering in the frames and the replay steers by it to the same figures.
TEST_F(ReplayWindowTest, ARaceSteeredByTiltReplaysToTheSameFiguresInTheWindowAndHeadless) {
    ToolResult tilt =
        RunTool("redline-prefs", {"--data-dir", data().string(), "set", "STR_CONTROL", "int", "0"});
    ASSERT_EQ(tilt.exitCode, 0) << tilt.out;
    std::string steps = kRaceToCrash;
    steps.replace(steps.find("btnThrottleA"), 12, "btnThrottleG");
    std::optional<race::replay::ShelfEntry> saved;
    ASSERT_NO_FATAL_FAILURE(RaceInWindow("tilt.txt", steps, saved));
    ASSERT_TRUE(saved && saved->score) << "no finished replay saved";
    const std::string raced = LoggedFigures(data(), saved->path);
    ASSERT_NE(raced.find("\"over\": true"), std::string::npos) << "no crash: " << raced;

    race::replay::Replay replay;
    std::string error;
    ASSERT_TRUE(race::replay::Load(saved->path.string(), replay, error)) << error;
    std::set<int> steering;
    for (const race::replay::Run& run : replay.runs)
        if (run.frame.steer != race::replay::kSteerNone)
            steering.insert(run.frame.steer);
    EXPECT_GT(steering.size(), 5u) << "the frames do not hold the tilt's steering";

    ExpectBothReplaysPrint(saved->path, replay, raced);
}

// The continue bought with the rewarded video: the advertisement plays while the race waits,
// then the race goes on from the crash; the replay (which shows no advertisement) races the
// same race on after the continue. The race after the continue is waited for in game time
// (it crashes again about seven game seconds on), so a slow machine, whose frames fall behind
// real time (fewer, longer frames), still races the game seconds the test counts.
TEST_F(ReplayWindowTest, ARaceContinuedThroughTheRewardedVideoReplaysToTheSameFigures) {
    std::optional<race::replay::ShelfEntry> saved;
    ASSERT_NO_FATAL_FAILURE(RaceInWindow("continue.txt",
                                         std::string(kRaceToCrash) +
                                             "click btnFree\nwaitreal 6\nclick btnAdClose\n"
                                             "wait 3\nwaitreal 8\n",
                                         saved));
    ASSERT_TRUE(saved && saved->score) << "no finished replay saved";
    const std::string raced = LoggedFigures(data(), saved->path);
    ASSERT_FALSE(raced.empty());

    race::replay::Replay replay;
    std::string error;
    ASSERT_TRUE(race::replay::Load(saved->path.string(), replay, error)) << error;
    size_t continued = 0;
    double after = 0;  // game seconds raced after the continue
    for (const race::replay::Run& run : replay.runs) {
        if (continued)
            after += run.count * run.frame.dt;
        if (run.frame.controls & race::replay::kContinue)
            ++continued;
    }
    ASSERT_EQ(continued, 1u) << "the race was not continued: " << raced;
    EXPECT_GT(after, 2.0) << "the race did not go on after the continue";
    ExpectBothReplaysPrint(saved->path, replay, raced);
}

TEST_F(ReplayWindowTest, RefusedAndCutShortFilesSaySoInTheWindow) {
    race::replay::Replay r;
    r.setup.gameVersion = race::replay::GameVersion();
    r.setup.seconds = 30;
    race::replay::Frame f;
    f.controls = race::replay::kThrottle;
    for (int i = 0; i < 400; ++i)
        r.Append(f);
    r.complete = true;
    std::string text = race::replay::ToText(r);
    const std::string cut = text.substr(0, text.rfind("end"));
    std::string other = text;
    other.replace(other.find(r.setup.gameVersion), r.setup.gameVersion.size(), "0.0.1-old");

    const fs::path cutFile = Write("cut.txt", cut);
    ToolResult shortRun = RunTool(
        "redline",
        {"--replay", cutFile.string(), "--speed", "4", "--no-vsync", "--frames", FramesFor(r)}, 120,
        true);
    EXPECT_EQ(shortRun.exitCode, 0) << shortRun.err;
    EXPECT_NE(shortRun.out.find("\"steps\""), std::string::npos) << shortRun.out;
    EXPECT_NE(shortRun.err.find("the replay is truncated"), std::string::npos) << shortRun.err;

    struct Refused {
        const char* name;
        std::string bytes;
        const char* says;
    };
    for (const Refused& c :
         {Refused{"other.txt", other, "0.0.1-old"},
          Refused{"noise.rlrp", std::string("RLRP\x01\x00garbage", 13), "not a replay"},
          Refused{"empty.rlrp", "", "not a replay"}}) {
        const fs::path file = Write(c.name, c.bytes);
        const fs::path check =
            Write(std::string(c.name) + ".script", "waitreal 0.3\nexpect-shown txtReplayRefusal\n");
        ToolResult run =
            RunTool("redline", {"--replay", file.string(), "--script", check.string()}, 120, true);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find("expect"), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST_F(ReplayWindowTest, AKillInTheMiddleOfARaceLeavesAShortReplayAndAnIntactProfile) {
    const fs::path script = Write(
        "long.txt",
        "wait 0.2\nclick btnPlay\nwait 0.2\nclick btnNext\nwait 0.2\nclick btnNext\nwait 0.2\n"
        "click btnPlay\nwait 3.5\npress btnBrakeA1\nwaitreal 600\n");
    const std::string exe = std::string(REDLINE_BIN_DIR) + "/redline";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        execl(exe.c_str(), exe.c_str(), "--data-dir", data().c_str(), "--no-vsync", "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Killed once a part of the race is on disk (the writer snapshots a running race).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::optional<race::replay::ShelfEntry> running;
    while (!running && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        running = race::replay::LastRace(data() / "replays");
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(running) << "no replay appeared while the race ran";
    EXPECT_FALSE(running->score);

    race::replay::Replay replay;
    std::string error;
    ASSERT_TRUE(race::replay::Load(running->path.string(), replay, error)) << error;
    EXPECT_FALSE(replay.complete);
    EXPECT_GT(replay.Frames(), 0u);

    ToolResult prefs = RunTool("redline-prefs", {"--data-dir", data().string(), "get", "SureEU"});
    EXPECT_EQ(prefs.exitCode, 0) << prefs.out;
    EXPECT_NE(prefs.out.find('1'), std::string::npos) << prefs.out;

    ToolResult sim = RunTool("redline-sim", {"--replay", running->path.string()}, 120, true);
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.err.find("the replay is truncated"), std::string::npos) << sim.err;
}

}  // namespace
}  // namespace desktoptest
