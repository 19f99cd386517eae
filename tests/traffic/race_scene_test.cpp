// Traffic, road and police inside the real race scenes, driven by the weave autopilot through
// the driver input as a player would.

#include <set>

#include "TrafficFixture.h"
#include "race/RaceFixture.h"
#include "traffic/RoadSetting.h"
#include "traffic/SpawnParent.h"

namespace traffic_test {
namespace {

// Plays a whole race in each map mode under the weave autopilot and checks the pool, the facing of
// traffic and the road after every step. The race must start and its countdown finish before the
// loop. Facts that need only happen sometime, such as lanes used, road moves and a police
// sighting, are gathered on the way and judged at the end.
class RaceScene : public racetest::RaceTest, public ::testing::WithParamInterface<Map::Type> {};

TEST_P(RaceScene, AWovenRunKeepsThePoolWithinItsCapAndTheRoadUnderTheCar) {
    const Map::Type mode = GetParam();
    race::sim::RaceOptions o;
    o.map = 1;
    o.mode = mode;
    o.seed = 5;
    // Far longer than the 6000 steps of 0.02 s, or 120 s, so the loop's own bound comes first.
    o.seconds = 1e5;
    o.drive = race::sim::Drive::Weave;
    run_ = std::make_unique<race::sim::HeadlessRace>(o);
    std::string error;
    ASSERT_TRUE(run_->Start(error)) << error;
    FinishCountDown();

    PoolW& pool = *PoolW::Instance;
    RoadSetting& ring = *RoadSetting::Instance;
    std::set<int> lanesUsed;
    int moves = 0, last = ring.currentRoad;
    bool policeSeen = false;
    int steps = 0;
    // Step returning false ends the loop early, and steps then holds the number completed for the
    // length check below.
    for (; steps < 6000 && run_->Step(); ++steps) {
        const int step = steps;
        ASSERT_LE(pool.caraiActive.size(), 15u);
        ASSERT_EQ(pool.caraiActive.size() + pool.caraiNoActive.size(), 16u);
        for (CarAI* car : pool.caraiActive) {
            lanesUsed.insert(static_cast<int>(car->way));
            // Only Vertical cars are held to an exact heading; other types are left out of this
            // check.
            if (mode == Map::Type::Two && car->type == AIType::Vertical) {
                const bool oncoming = car->way == Way::One || car->way == Way::Two;
                ASSERT_NEAR(car->transform().eulerAngles().y, oncoming ? 180.0f : 0.0f, 0.01f);
            }
        }
        if (ring.currentRoad != last) {
            ++moves;
            last = ring.currentRoad;
        }
        PoliceCar* police = GamePlay::Instance->policeCar;
        policeSeen = policeSeen || (police && police->gameObject().activeSelf());
        // Road under the car.
        const float z = Car()->transform().position().z;
        bool covered = false;
        for (engine::GameObject* s : ring.roads) {
            const float start = s->transform().position().z;
            // A segment reaches 100 units forward from its position. Both ends count, so a car
            // exactly on a seam is covered.
            covered = covered || (s->activeSelf() && start <= z && z <= start + 100.0f);
        }
        ASSERT_TRUE(covered) << "step " << step;
    }
    EXPECT_GE(steps, 1500) << "the run lasted 30 s at least";
    EXPECT_EQ(lanesUsed.size(), 4u);
    EXPECT_GT(moves, 5);
    EXPECT_EQ(policeSeen, true);
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceScene,
                         ::testing::Values(Map::Type::One, Map::Type::Two, Map::Type::Timer,
                                           Map::Type::No),
                         ModeName);

}  // namespace
}  // namespace traffic_test
