// Near misses through the score volume and crashes through the front crash zone.

#include "TrafficFixture.h"
#include "platform/physics/Physics.h"
#include "traffic/TriggerStarFont.h"

namespace traffic_test {
namespace {

// Stages single encounters between the player and a traffic car, then reads the outcome from the
// manager: score, coins and misses for a near miss, or the over flag for a crash. Most tests place
// one car by hand at a chosen gap and speed, step the scene until it must have left or entered the
// volume in question, and check the result. Positions are measured between centres, so half
// lengths and half widths are added to turn a wanted gap into a place for the car.
float LengthOf(const CarAI& car) {
    return car.GetComponent<engine::BoxCollider>()->size.z;
}

struct NearMissCase {
    float kmh;
    bool over;
    int score, coins, miss;
};

class NearMiss : public TrafficScene, public ::testing::WithParamInterface<NearMissCase> {};

TEST_P(NearMiss, TrafficLeavingTheVolumeScoresOnlyAtEightyAndUntilTheRunIsOver) {
    const NearMissCase c = GetParam();
    Build(Map::Type::One);
    // The player is held in place, so its speed is only a figure for the scoring rule. Otherwise a
    // car at 30 could not pull away in the 150 km/h cases.
    driver->move = false;
    SetPlayerKmh(c.kmh);
    mgr->over = c.over;
    // A faster car in the next lane starts beside the player and pulls away out of the volume.
    CarAI* car = Spawn(Way::Two, PlayerPosition().z, 30.0f);
    Step(5);
    EXPECT_EQ(mgr->miss, 0) << "still inside the volume";
    RunSeconds(1.0f);
    ASSERT_GT(car->transform().position().z, PlayerPosition().z + 12.0f);
    EXPECT_EQ(mgr->score, c.score);
    EXPECT_EQ(mgr->coins, c.coins);
    EXPECT_EQ(mgr->miss, c.miss);
}

// The limit includes 80 itself, and the reward is the same at 150 as at 80. The last case differs
// from the one before only in the finished run.
INSTANTIATE_TEST_SUITE_P(Speeds, NearMiss,
                         ::testing::Values(NearMissCase{79.0f, false, 0, 0, 0},
                                           NearMissCase{79.99f, false, 0, 0, 0},
                                           NearMissCase{80.0f, false, 5, 14, 1},
                                           NearMissCase{150.0f, false, 5, 14, 1},
                                           NearMissCase{150.0f, true, 0, 0, 0}));

struct CrashCase {
    Map::Type mode;
    float playerSpeed, carSpeed;
    bool flank;  // the car overlaps the player's flank instead of its lane
    bool crash;
};

class RearCrash : public TrafficScene, public ::testing::WithParamInterface<CrashCase> {};

// The player closes on a car ahead in its lane (or overlapping its flank).
TEST_P(RearCrash, EndsTheRunOnlyAboveTenClosingInsideTheFrontZone) {
    const CrashCase c = GetParam();
    Build(c.mode);
    player->speed = c.playerSpeed;
    CarAI* car = Spawn(Way::Three, 0, c.carSpeed);
    // Just out of the zone's reach (one unit past the bumper), with no ray update due soon.
    const engine::Vector3 p = PlayerPosition();
    const float width = car->GetComponent<engine::BoxCollider>()->size.x;
    // The sides overlap by 0.05: two cars 2 wide would have their centres 1.95 apart.
    const float lateral = c.flank ? kCarWidth / 2 + width / 2 - 0.05f : 0.0f;
    // This leaves 1.5 between the bumpers, so 0.5 remains before the car reaches the zone. Closing
    // at 20 units a second covers 0.4 in the first step, which is still outside.
    car->transform().position({p.x + lateral, 0, p.z + kCarLength / 2 + 1.5f + LengthOf(*car) / 2});
    car->t = 0;
    car->addSpeed = car->minSpeed = false;
    Step(1);
    EXPECT_FALSE(mgr->over) << "not inside yet";
    // Even the slowest pair, closing at 8, covers 1.6 in the ten steps. It does enter the zone, so
    // its missing crash is down to speed and not to distance.
    Step(9);
    EXPECT_EQ(mgr->over, c.crash);
    if (c.crash) {
        EXPECT_FALSE(car->gameObject().activeSelf()) << "the car hit goes back to the pool";
        // A count of exactly one catches both a car that was never returned and one that was
        // returned twice.
        EXPECT_EQ(std::count(road.pool->caraiNoActive.begin(), road.pool->caraiNoActive.end(), car),
                  1);
    }
}

// The limit is strict: closing at 10.01 crashes, closing at 10 does not.
INSTANTIATE_TEST_SUITE_P(ClosingSpeeds, RearCrash,
                         ::testing::Values(CrashCase{Map::Type::One, 30.0f, 10.0f, false, true},
                                           CrashCase{Map::Type::One, 20.01f, 10.0f, false, true},
                                           CrashCase{Map::Type::One, 20.0f, 10.0f, false, false},
                                           CrashCase{Map::Type::One, 18.0f, 10.0f, false, false},
                                           CrashCase{Map::Type::Timer, 30.0f, 10.0f, false, true},
                                           CrashCase{Map::Type::One, 30.0f, 10.0f, true, false},
                                           CrashCase{Map::Type::No, 30.0f, 10.0f, false, false}));

class HeadOn : public TrafficScene, public ::testing::WithParamInterface<Map::Type> {};

TEST_P(HeadOn, AnOncomingCarEndsTheRunOnATwoWayMapAndNeverOnAFreeMap) {
    const Map::Type mode = GetParam();
    Build(mode);
    // The player drives slowly in the oncoming lane Two.
    const float x = road.roadSetting->roadWay[static_cast<size_t>(Way::Two)];
    player->transform().position({x, 0, 0});
    player->speed = 10.0f;
    CarAI* car = Spawn(Way::Two, 40.0f, 8.0f);
    if (mode == Map::Type::Two) {
        EXPECT_NEAR(car->transform().eulerAngles().y, 180.0f, 0.01f);
    }
    // Head-on, the speeds add up: 10 + 8 over 3 s is 54 units, more than the 40 between the two at
    // the start.
    RunSeconds(3.0f);
    if (mode == Map::Type::Two) {
        EXPECT_TRUE(mgr->over);
        EXPECT_FALSE(car->gameObject().activeSelf());
    } else {
        EXPECT_FALSE(mgr->over);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadOn, ::testing::Values(Map::Type::Two, Map::Type::No), ModeName);

TEST_F(TrafficScene, OnAFreeMapNoTrafficEverEndsTheRun) {
    Build(Map::Type::No);
    mgr->start = true;
    // Fast through dense traffic in every lane, weaving across the road.
    player->speed = 45.0f;
    for (int second = 0; second < 60; ++second) {
        const float x = road.roadSetting->roadWay[static_cast<size_t>(second % 4)];
        const engine::Vector3 p = PlayerPosition();
        // Only x changes, so the player keeps its progress while jumping into a lane that may
        // already hold a car beside it.
        player->transform().position({x, p.y, p.z});
        RunSeconds(1.0f);
        ASSERT_FALSE(mgr->over) << "at " << second << " s";
    }
}

// Uses the free map because a contact there does not end the run, so the car stays where it was
// put.
TEST_F(TrafficScene, CheckTellsWhetherACarIsInsideTheFrontZone) {
    Build(Map::Type::No);
    driver->move = false;
    TriggerStarFont* zone = player->tsf;
    ASSERT_NE(zone, nullptr) << "the zone registers itself with the vehicle";
    // The car's centre is half a unit past the bumper, within the zone's one unit whatever the
    // car's length.
    CarAI* car = Spawn(Way::Three, PlayerPosition().z + kCarLength / 2 + 0.5f, 0.0f);
    Step(2);
    EXPECT_TRUE(zone->Check(&car->gameObject()));
    car->transform().position({car->transform().position().x, 0, 60});
    Step(2);
    EXPECT_FALSE(zone->Check(&car->gameObject()));
    EXPECT_FALSE(zone->Check(nullptr));
}

}  // namespace
}  // namespace traffic_test
