// Long runs: a player giving no input at the 28 km/h floor is never run into a crash by traffic,
// the run's counters stay exact, and the world is moved back along the road so positions keep
// their fine steps.

#include <cstdlib>

#include "race/RaceFixture.h"

namespace racetest {
namespace {

struct IdleCase {
    int map;
    Map::Type mode;
    std::uint32_t seed;
};

std::string IdleName(const ::testing::TestParamInfo<IdleCase>& info) {
    return "Map" + std::to_string(info.param.map) + race::sim::ModeName(info.param.mode) + "Seed" +
           std::to_string(info.param.seed);
}

// No input for `seconds`: nothing the traffic does ends the run (a timed map ends only by its
// clock).
void ExpectIdleRunSurvives(const IdleCase& c, double seconds) {
    race::sim::RaceOptions o;
    o.map = c.map;
    o.mode = c.mode;
    o.seed = c.seed;
    o.seconds = seconds;
    o.drive = race::sim::Drive::None;
    race::sim::HeadlessRace run(o);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    run.Run();
    const race::sim::RaceResult& r = run.Result();
    EXPECT_FALSE(r.crashAt.has_value()) << race::sim::ToJson(o, r);
    if (c.mode == Map::Type::Timer)
        EXPECT_TRUE(r.timedOut) << race::sim::ToJson(o, r);
    else
        EXPECT_GE(r.gameSeconds, seconds - 0.1) << race::sim::ToJson(o, r);
}

class IdleRun : public RaceTest, public ::testing::WithParamInterface<IdleCase> {};

// In every run of the suite, a sample kept short enough for the sanitizer builds: 600 s on
// runs that traffic used to end within that time (police mode at 358 s, two-way at 372 s, timed
// at 105 s; a timed run now ends by its clock).
TEST_P(IdleRun, NoInputAtTheFloorSurvivesTenMinutes) {
    ExpectIdleRunSurvives(GetParam(), 600);
}

INSTANTIATE_TEST_SUITE_P(Sample, IdleRun,
                         ::testing::Values(IdleCase{0, Map::Type::One, 10},
                                           IdleCase{1, Map::Type::Two, 2},
                                           IdleCase{2, Map::Type::Timer, 4}),
                         IdleName);

// Every map and mode, ten seeds each: about ten minutes of one core, so only when asked
// (REDLINE_LONG_TESTS=1).
TEST_F(RaceTest, NoInputAtTheFloorSurvivesOnEveryMapAndModeWithTenSeeds) {
    if (!std::getenv("REDLINE_LONG_TESTS"))
        GTEST_SKIP() << "set REDLINE_LONG_TESTS=1 for the full matrix";
    for (int map = 0; map < 3; ++map)
        for (Map::Type mode : {Map::Type::One, Map::Type::Two, Map::Type::Timer, Map::Type::No})
            for (std::uint32_t seed = 1; seed <= 10; ++seed) {
                SetUp();
                ExpectIdleRunSurvives({map, mode, seed}, 3000);
            }
}

// Far along the road the world is moved back, so the car stays near the origin, and the
// distance is the road really travelled.
TEST_F(RaceTest, FarAlongTheRoadTheWorldMovesBackAndTheDistanceStaysExact) {
    LoadRace(0, Map::Type::No);
    NoTraffic();
    FinishCountDown();
    Press(Hud().btnThrottleA, true);
    double travelled = Mgr().distance * 1000.0;  // rolled during the count-down
    float highestZ = 0;
    const float startZ = GamePlay::Instance->transform().position().z;
    for (int step = 0; step < 20000; ++step) {
        Step();
        travelled += static_cast<double>(Car()->roadSpeed) * engine::Time::fixedDeltaTime();
        highestZ = std::max(highestZ, Car()->transform().position().z);
    }
    ASSERT_GT(travelled, 2.0 * GamePlay::kRebaseDistance) << "the world was moved at least twice";
    EXPECT_LT(highestZ, GamePlay::kRebaseDistance + 100.0f);
    EXPECT_LT(GamePlay::Instance->transform().position().z, startZ - GamePlay::kRebaseDistance);
    EXPECT_NEAR(Mgr().distance * 1000.0, travelled, 0.5);
    EXPECT_FALSE(Mgr().over);
}

// The high-speed totals are sums of 0.02 s steps: kept in float they drift by seconds within an
// hour of play.
TEST_F(RaceTest, TheHighSpeedTotalsStayExactOverALongRun) {
    LoadRace(0, Map::Type::No);
    NoTraffic();
    FinishCountDown();
    Mgr().start = false;            // nothing spawns: only the bookkeeping runs
    Car()->speed = 30.0f;           // 108 km/h
    constexpr int kSteps = 500000;  // 10,000 s
    for (int i = 0; i < kSteps; ++i)
        Mgr().GameUpdate();
    const double expected = kSteps * static_cast<double>(engine::Time::fixedDeltaTime());
    EXPECT_NEAR(Mgr().highSpeedAll, expected, 0.01);
    EXPECT_NEAR(Mgr().highSpeedOnce, expected, 0.01);
}

}  // namespace
}  // namespace racetest
