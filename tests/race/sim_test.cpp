// The headless race driver behind redline-sim: the same seed and options give the same run.

#include <regex>

#include "race/RaceFixture.h"

namespace racetest {
namespace {

// The JSON without the two wall-clock figures.
std::string WithoutWall(std::string json) {
    // Blanks the key together with its number; both sides of a comparison must go through this.
    json = std::regex_replace(json, std::regex(R"("wall_seconds": [0-9.]+)"), "");
    return std::regex_replace(json, std::regex(R"("sim_speed": [0-9.]+)"), "");
}

// Rebuilds the engine, the stored preferences and the managers before each race, so that a second
// call in the same process starts like the first. The content is registered before the managers
// are created, because they are given the number of car models.
std::string RunOnce(const race::sim::RaceOptions& o) {
    engine::Engine::Reset();
    engine::PlayerPrefs::UseInMemory();
    test::DestroyManagers();
    content::RegisterAllContent();
    GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    race::sim::HeadlessRace run(o);
    std::string error;
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
    EXPECT_TRUE(run.Start(error)) << error;
    run.Run();
    return race::sim::ToJson(o, run.Result());
}

TEST_F(RaceTest, TheSameSeedAndOptionsGiveTheSameRun) {
    race::sim::RaceOptions o;
    o.map = 1;
    o.mode = Map::Type::Two;
    o.car = 3;
    o.seconds = 40;
    o.seed = 1234;
    o.drive = race::sim::Drive::Weave;
    o.grantContinue = true;
    const std::string first = RunOnce(o);
    const std::string second = RunOnce(o);
    EXPECT_EQ(WithoutWall(first), WithoutWall(second));
    // Two outputs without figures would also be equal, so this checks that there is something to
    // compare.
    EXPECT_NE(first.find("\"steps\": "), std::string::npos);

    o.seed = 99;
    const std::string other = RunOnce(o);
    EXPECT_NE(WithoutWall(first), WithoutWall(other)) << "the seed reaches the traffic";
}

TEST_F(RaceTest, TheWeaveDriverPassesTrafficAtSpeed) {
    race::sim::RaceOptions o;
    o.map = 0;
    o.mode = Map::Type::One;
    o.car = 5;
    o.seconds = 60;
    o.seed = 5;
    o.drive = race::sim::Drive::Weave;
    // Runs on what the fixture has set up, without the resets of RunOnce.
    race::sim::HeadlessRace run(o);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    run.Run();
    const race::sim::RaceResult& r = run.Result();
    // The whole result is printed on failure, because a single figure would not show what went
    // wrong in the race.
    EXPECT_FALSE(r.crashAt.has_value()) << race::sim::ToJson(o, r);
    EXPECT_GT(r.miss, 20) << race::sim::ToJson(o, r);
    // More than half of the 60 seconds.
    EXPECT_GT(r.highSpeedSeconds, 30.0);
    EXPECT_TRUE(r.policeJoinedAt.has_value());
}

}  // namespace
}  // namespace racetest

#include <sys/wait.h>
#include <cstdio>

#include "support/TempDir.h"

namespace racetest {
namespace {

struct Output {
    std::string text;
    int status = -1;
};

Output RunSim(const std::string& args) {
    // Error messages are thrown away, so `text` holds standard output alone.
    const std::string cmd = std::string(REDLINE_BIN_DIR) + "/redline-sim " + args + " 2>/dev/null";
    Output out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.text.append(buf, n);
    // Called after the pipe has been read to its end, so the child is not left waiting to write.
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(RedlineSim, TwoRunsWithTheSameOptionsPrintTheSameFigures) {
    // A data directory for each run, so the second does not start with what the first one stored.
    // Only the second writes a trace, so equal figures also show that tracing does not alter the
    // race.
    test::TempDir a, b;
    const std::string opts =
        " --map 2 --mode Timer --car 4 --levels 1,2,3,0 --seconds 20 "
        "--seed 77 --drive weave --continue";
    Output first = RunSim("--data-dir " + a.path().string() + opts);
    Output second =
        RunSim("--data-dir " + b.path().string() + opts + " --trace " + (b / "trace.csv").string());
    ASSERT_EQ(first.status, 0) << first.text;
    ASSERT_EQ(second.status, 0) << second.text;
    EXPECT_EQ(WithoutWall(first.text), WithoutWall(second.text));
    EXPECT_NE(first.text.find("\"mode\": \"Timer\""), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("\"time_left\": "), std::string::npos);
    std::FILE* trace = std::fopen((b / "trace.csv").c_str(), "r");
    ASSERT_NE(trace, nullptr);
    char header[200] = {};
    ASSERT_NE(std::fgets(header, sizeof header, trace), nullptr);
    std::fclose(trace);
    // fgets keeps the newline, so the expected text ends in one; it also shows that the whole line
    // fitted into the buffer.
    EXPECT_STREQ(header,
                 "t,speed_kmh,z,x,gear,score,coins,miss,time,over,police_active,traffic_active,"
                 "police_z,police_x,overlaps\n");
    EXPECT_NE(first.text.find("\"overlap_steps\": "), std::string::npos) << first.text;
}

TEST(RedlineSim, RefusesBadOptions) {
    test::TempDir dir;
    // Mostly values just past a limit or of the wrong shape: three levels where four are needed,
    // or a level of 4 where 3 is accepted elsewhere.
    for (const char* bad : {"--map 3", "--mode Fast", "--car 11", "--levels 1,2,3",
                            "--levels 1,2,3,4", "--seconds -1", "--drive fly", "--bogus"}) {
        Output out = RunSim("--data-dir " + dir.path().string() + " " + bad);
        EXPECT_EQ(out.status, 2) << bad;
        // The figures are printed as JSON, so the absence of a brace means that no race was
        // reported.
        EXPECT_EQ(out.text.find('{'), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace racetest
