// The headless race driver behind redline-sim: the same seed and options give the same run.

#include <regex>

#include "race/RaceFixture.h"

namespace racetest {
namespace {

// The JSON without the two wall-clock figures.
std::string WithoutWall(std::string json) {
    json = std::regex_replace(json, std::regex(R"("wall_seconds": [0-9.]+)"), "");
    return std::regex_replace(json, std::regex(R"("sim_speed": [0-9.]+)"), "");
}

std::string RunOnce(const race::sim::RaceOptions& o) {
    engine::Engine::Reset();
    engine::PlayerPrefs::UseInMemory();
    test::DestroyManagers();
    content::RegisterAllContent();
    engine::Engine::Get().LoadSceneNow("Garage");
    race::sim::HeadlessRace run(o);
    std::string error;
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
    race::sim::HeadlessRace run(o);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    run.Run();
    const race::sim::RaceResult& r = run.Result();
    EXPECT_FALSE(r.crashAt.has_value()) << race::sim::ToJson(o, r);
    EXPECT_GT(r.miss, 20) << race::sim::ToJson(o, r);
    EXPECT_GT(r.highSpeedSeconds, 30.0);
    EXPECT_TRUE(r.policeJoinedAt.has_value());
}

}  // namespace
}  // namespace racetest
