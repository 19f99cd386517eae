// The time gate of timed maps: placement, the clock gaining inside it, and its removal.

#include "TrafficFixture.h"
#include "traffic/AddTime.h"
#include "traffic/SpawnTime.h"

namespace traffic_test {
namespace {

// Follows a time gate from its placement to its removal and watches the manager's clock and its
// addTime flag on the way. The first test lets the scene place gates by itself and counts them
// with this helper, which includes inactive gates but not destroyed ones. The later tests
// instantiate the gate template and put it where they need it, so entering, leaving and removal
// happen at known moments. Gate effects are read after at least one step.
int GatesInScene() {
    int n = 0;
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects())
        n += go->alive() && go->GetComponent<AddTime>() ? 1 : 0;
    return n;
}

class Gates : public TrafficScene, public ::testing::WithParamInterface<Map::Type> {};

TEST_P(Gates, OnlyTimedMapsPlaceTheirOneGateAheadOnALane) {
    const Map::Type mode = GetParam();
    Build(mode);
    mgr->start = true;
    player->speed = 30.0f;
    const bool timed = mode == Map::Type::Timer;
    EXPECT_EQ(road.spawnTime->enabled(), timed);
    int placements = 0;
    bool wasActive = false;
    for (int step = 0; step < 3000; ++step) {
        Step(1);
        // There may be no gate yet, hence the null check before its state is read.
        engine::GameObject* gate = road.spawnTime->go;
        const bool active = gate && gate->activeSelf();
        // Counts the change from inactive to active, so a gate that stays up for many steps is one
        // placement.
        if (active && !wasActive) {
            ++placements;
            const engine::Vector3 p = gate->transform().position();
            bool onLane = false;
            for (float x : road.roadSetting->roadWay)
                onLane = onLane || std::abs(p.x - x) < 1e-4f;
            EXPECT_TRUE(onLane);
            EXPECT_GT(p.z, PlayerPosition().z + 100.0f);
        }
        wasActive = active;
    }
    // Several placements but one object: the same gate is used again, not a new one each time.
    EXPECT_EQ(GatesInScene(), timed ? 1 : 0);
    if (timed) {
        // Reaching a gate over 100 ahead and leaving it 50 behind takes at least 5 s at speed 30.
        // With the 5 s wait, a round lasts 10 s or more, so about five fit into the 60 s driven.
        EXPECT_GE(placements, 5) << "a new gate comes 5 s after the last one left";
    } else {
        EXPECT_EQ(placements, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Gates,
                         ::testing::Values(Map::Type::One, Map::Type::Two, Map::Type::Timer,
                                           Map::Type::No),
                         ModeName);

TEST_F(TrafficScene, TheClockGainsOneSecondEveryFifthOfASecondInsideAGate) {
    Build(Map::Type::Timer);
    driver->move = false;
    RunSeconds(0.5f);
    const int before = mgr->time;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    gate->transform().position(PlayerPosition());
    RunSeconds(1.0f);
    EXPECT_TRUE(mgr->addTime);
    // One second holds five gains; one more or less allows for where the first and last fall. From
    // 60, the clock may read 64 to 66.
    EXPECT_GE(mgr->time, before + 4);
    EXPECT_LE(mgr->time, before + 6);
    gate->transform().position({0, 0, PlayerPosition().z + 400});
    Step(2);
    EXPECT_FALSE(mgr->addTime);
    // Read only once the flag has dropped, so the two seconds that follow hold nothing but the
    // countdown.
    const int after = mgr->time;
    RunSeconds(2.0f);
    EXPECT_EQ(mgr->time, after - 2) << "counting down again";
}

// The clock gains while the car drives in: from the first of its colliders entering until the
// first one leaves (its nose out of the far side).
TEST_F(TrafficScene, DrivingThroughAGateAddsTimeFromTheFirstPartInUntilTheFirstPartOut) {
    Build(Map::Type::Timer);
    player->speed = 20.0f;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    const float gateZ = PlayerPosition().z + 20;
    gate->transform().position({PlayerPosition().x, 0, gateZ});
    Step(1);
    int on = 0;
    float offAt = 0;
    bool wasOn = false;
    for (int step = 0; step < 100; ++step) {
        Step(1);
        on += mgr->addTime ? 1 : 0;
        // Zero means not recorded yet, so only the first time the flag drops is kept.
        if (wasOn && !mgr->addTime && offAt == 0)
            offAt = PlayerPosition().z;
        wasOn = mgr->addTime;
    }
    EXPECT_GT(on, 5);
    // The nose (front effect trigger, 0.4 deep, 0.2 past the bumper) leaves the gate's far end.
    EXPECT_NEAR(offAt + kCarLength / 2 + 0.2f - 0.2f, gateZ + 3.0f, 0.5f);
    EXPECT_FALSE(mgr->addTime);
}

// Static volumes sweeping over the gate (the spawn row rides over every gate it passes) add
// nothing; only moving cars do.
TEST_F(TrafficScene, TheSpawnRowSweepingOverAGateAddsNoTime) {
    Build(Map::Type::Timer);
    player->speed = 30.0f;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    gate->transform().position({road.roadSetting->roadWay[0], 0, PlayerPosition().z + 105});
    // The player covers 36 of the 105 units in these steps and never reaches the gate, so a gain
    // could only come from something else.
    for (int step = 0; step < 60; ++step) {
        Step(1);
        ASSERT_FALSE(mgr->addTime) << "step " << step;
    }
    EXPECT_EQ(gate->GetComponent<AddTime>()->inside(), 0);
}

TEST_F(TrafficScene, AGateRemovedWithTheCarInsideStopsAddingTime) {
    Build(Map::Type::Timer);
    driver->move = false;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    gate->transform().position(PlayerPosition());
    Step(2);
    ASSERT_TRUE(mgr->addTime);
    // The car does not drive out here; switching the gate off must by itself clear the flag within
    // a step.
    gate->SetActive(false);
    Step(1);
    EXPECT_FALSE(mgr->addTime);
}

// Only the player's car inside a gate adds time: traffic driving through one gives nothing.
TEST_F(TrafficScene, TrafficDrivingThroughAGateAddsNoTime) {
    Build(Map::Type::Timer);
    driver->move = false;
    CarAI* car = Spawn(Way::One, 60.0f, 0.0f);
    car->speed = 10.0f;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    // The gate reaches 3 either way from its centre, so the car starts at its edge and, at 10
    // units a second, is through it well before the 2 s are over.
    gate->transform().position(car->transform().position() + engine::Vector3(0, 0, 2));
    const int before = mgr->time;
    for (int step = 0; step < 100; ++step) {
        Step(1);
        ASSERT_FALSE(mgr->addTime) << "step " << step;
    }
    EXPECT_LT(mgr->time, before) << "the clock only counts down";
    EXPECT_EQ(gate->GetComponent<AddTime>()->inside(), 0);
}

TEST_F(TrafficScene, AGateFiftyUnitsBehindThePlayerRemovesItself) {
    Build(Map::Type::Timer);
    driver->move = false;
    engine::GameObject* gate = content::TimeGateTemplate()->Instantiate();
    gate->transform().position({0, 0, PlayerPosition().z - 49.0f});
    Step(2);
    EXPECT_TRUE(gate->activeSelf());
    // Tested at 49 and 51, one unit either side of the limit. The gate is switched off, not
    // destroyed, so its pointer can still be read.
    gate->transform().position({0, 0, PlayerPosition().z - 51.0f});
    Step(2);
    EXPECT_FALSE(gate->activeSelf());
}

}  // namespace
}  // namespace traffic_test
