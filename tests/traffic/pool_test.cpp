// The traffic pool and the spawn row: cap, recycling, spacing, blocked and freed spawn points,
// and no allocation once the pool is warm.

#include <algorithm>

#include "AllocCounter.h"
#include "TrafficFixture.h"
#include "platform/physics/Physics.h"
#include "traffic/SpawnCar.h"
#include "traffic/SpawnParent.h"

namespace traffic_test {
namespace {

size_t PoolSize(const PoolW& pool) {
    return pool.caraiActive.size() + pool.caraiNoActive.size();
}

void ExpectPoolInvariant(const PoolW& pool) {
    ASSERT_EQ(PoolSize(pool), 16u);
    for (const CarAI* car : pool.caraiNoActive)
        ASSERT_FALSE(car->gameObject().activeSelf());
    for (const CarAI* car : pool.caraiActive) {
        ASSERT_TRUE(car->gameObject().activeSelf());
        ASSERT_EQ(std::count(pool.caraiNoActive.begin(), pool.caraiNoActive.end(), car), 0);
    }
}

TEST_F(TrafficScene, InitMakesTwoIdleCarsPerTemplate) {
    Build(Map::Type::One);
    ASSERT_EQ(content::TrafficTemplates().size(), 8u);
    EXPECT_TRUE(road.pool->caraiActive.empty());
    ExpectPoolInvariant(*road.pool);
    for (size_t i = 0; i < road.pool->caraiNoActive.size(); ++i)
        EXPECT_EQ(road.pool->caraiNoActive[i]->gameObject().name(),
                  content::TrafficTemplates()[i / 2]->name());
}

// Slow driving lets cars pile up ahead; fast driving recycles them behind. Either way the road
// never holds more cars than the cap, the pool keeps its 16, and a warm race step allocates
// nothing. (Traffic queues behind slower cars instead of driving through them, which keeps the
// spawn points blocked longer: this road reaches 13 or so of the 15, so the cap tested is 12.)
TEST_F(TrafficScene, TheRoadNeverHoldsMoreCarsThanTheCapAndAWarmStepNeverAllocates) {
    Build(Map::Type::Two);
    mgr->start = true;
    mgr->aiNum = 12;
    size_t most = 0;
    const float speeds[] = {8.0f, 30.0f, 45.0f, 8.0f};
    size_t allocations = 0;
    for (int phase = 0; phase < 4; ++phase) {
        player->speed = speeds[phase];
        for (int step = 0; step < 3000; ++step) {
            const size_t before = AllocationCount();
            Step(1);
            if (phase > 0)
                allocations += AllocationCount() - before;
            most = std::max(most, road.pool->caraiActive.size());
            ASSERT_LE(road.pool->caraiActive.size(), 12u);
            // At the cap, free spawn points still take their turns (and take nothing).
            for (SpawnCar* point : road.spawnParent->spawnCars) {
                if (point->can) {
                    ASSERT_LE(point->timer, 3.0f + kStep);
                }
            }
        }
        ExpectPoolInvariant(*road.pool);
    }
    EXPECT_EQ(most, 12u) << "the cap was reached, so it was tested";
    EXPECT_EQ(allocations, 0u);
}

// Every car a spawn point places starts clear of the cars already on its lane.
TEST_F(TrafficScene, SpawnedCarsNeverOverlapTheCarsAlreadyInTheirLane) {
    Build(Map::Type::One);
    mgr->start = true;
    int spawns = 0;
    for (const float speed : {8.0f, 14.0f, 40.0f}) {
        player->speed = speed;
        std::vector<CarAI*> before = road.pool->caraiActive;
        for (int step = 0; step < 4000; ++step) {
            Step(1);
            for (CarAI* fresh : road.pool->caraiActive) {
                if (std::find(before.begin(), before.end(), fresh) != before.end())
                    continue;
                ++spawns;
                const engine::Vector3 a = fresh->transform().position();
                const float la = fresh->GetComponent<engine::BoxCollider>()->size.z;
                for (CarAI* other : road.pool->caraiActive) {
                    if (other == fresh)
                        continue;
                    const engine::Vector3 b = other->transform().position();
                    if (std::abs(a.x - b.x) > 2.0f)
                        continue;
                    const float lb = other->GetComponent<engine::BoxCollider>()->size.z;
                    ASSERT_GT(std::abs(a.z - b.z), (la + lb) / 2) << "spawn " << spawns;
                }
            }
            before = road.pool->caraiActive;
        }
    }
    EXPECT_GT(spawns, 40);
}

SpawnCar* PointOn(const SpawnParent& row, Way way) {
    for (SpawnCar* point : row.spawnCars)
        if (point->way == way)
            return point;
    return nullptr;
}

TEST_F(TrafficScene, TheSpawnRowHasAPointOnEveryLaneStandingOnItsLane) {
    Build(Map::Type::One);
    ASSERT_EQ(road.spawnParent->spawnCars.size(), 4u);
    for (int lane = 0; lane < 4; ++lane) {
        SpawnCar* point = PointOn(*road.spawnParent, static_cast<Way>(lane));
        ASSERT_NE(point, nullptr);
        EXPECT_FLOAT_EQ(point->transform().position().x,
                        road.roadSetting->roadWay[static_cast<size_t>(lane)]);
        EXPECT_NEAR(point->transform().position().z, PlayerPosition().z + 100.0f, 0.5f);
    }
}

// A car deactivated inside a spawn point's volume leaves it: the point is free again and waits
// 1 to 2 s before it spawns, not at once, however long it was blocked.
TEST_F(TrafficScene, ABlockedSpawnPointSpawnsOneToTwoSecondsAfterItsLastCarIsHidden) {
    Build(Map::Type::One);
    driver->move = false;
    mgr->start = true;
    SpawnCar* point = PointOn(*road.spawnParent, Way::One);
    CarAI* blocker = Spawn(Way::One, point->transform().position().z, 0.0f);
    Step(2);
    ASSERT_FALSE(point->can);
    RunSeconds(10.0f);
    ASSERT_FALSE(point->can);
    EXPECT_GT(point->timer, 9.0f) << "the timer keeps growing while blocked";

    road.pool->HideAICar(&blocker->gameObject());
    Step(1);
    ASSERT_TRUE(point->can) << "a deactivated car leaves the volume";
    EXPECT_TRUE(point->aiList.empty());
    EXPECT_GE(point->restime, 1.0f);
    EXPECT_LE(point->restime, 2.0f);
    int steps = 0;
    while (point->can && steps < 200) {
        Step(1);
        ++steps;
    }
    ASSERT_FALSE(point->can) << "a new car stands on the point";
    EXPECT_GE(steps * kStep, 1.0f);
    EXPECT_LE(steps * kStep, 2.0f + 2 * kStep);
}

TEST_F(TrafficScene, HidingAnIdleOrUnpooledObjectOnlyDeactivatesIt) {
    Build(Map::Type::One);
    const std::vector<CarAI*> idle = road.pool->caraiNoActive;
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    road.pool->HideAICar(stranger);
    road.pool->HideAICar(&idle.front()->gameObject());
    road.pool->HideAICar(nullptr);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(road.pool->caraiNoActive, idle);
    EXPECT_TRUE(road.pool->caraiActive.empty());
}

// With fewer idle cars than the cap allows, a spawn turn that finds none takes nothing and
// starts a new interval.
TEST_F(TrafficScene, ASpawnTurnWithNoIdleCarTakesNothingAndWaitsAgain) {
    Build(Map::Type::One);
    road.pool->Init({content::TrafficTemplates().front()});
    driver->move = false;
    player->speed = 0;
    mgr->start = true;
    size_t most = 0;
    int turnsWithNoIdleCar = 0;
    for (int step = 0; step < 1500; ++step) {
        const bool none = road.pool->caraiNoActive.empty();
        Step(1);
        most = std::max(most, road.pool->caraiActive.size());
        ASSERT_LE(road.pool->caraiActive.size(), 2u);
        if (none && road.pool->caraiNoActive.empty())
            for (SpawnCar* point : road.spawnParent->spawnCars)
                turnsWithNoIdleCar += point->can && point->timer == 0.0f ? 1 : 0;
        for (SpawnCar* point : road.spawnParent->spawnCars) {
            if (point->can) {
                ASSERT_LE(point->timer, 3.0f + kStep);
            }
        }
    }
    EXPECT_EQ(most, 2u);
    EXPECT_GT(turnsWithNoIdleCar, 0);
}

// A car the player shoved keeps the push for that ride only.
TEST_F(TrafficScene, ARecycledCarStartsWithoutTheShoveOfItsLastRide) {
    Build(Map::Type::No);
    player->speed = 20.0f;
    CarAI* car = Spawn(Way::Three, PlayerPosition().z + 6.0f, 10.0f);
    RunSeconds(1.0f);
    ASSERT_GT(car->rig->velocity().z, 0.0f) << "touching the player pushes it ahead";
    road.pool->HideAICar(&car->gameObject());
    CarAI* again = nullptr;
    while (again != car && !road.pool->caraiNoActive.empty())
        again = road.pool->GetAICar();
    ASSERT_EQ(again, car);
    car->BeforeGetObject();
    EXPECT_EQ(car->rig->velocity(), engine::Vector3::zero());
}

}  // namespace
}  // namespace traffic_test

namespace traffic_test {
namespace {

struct HideCase {
    float playerSpeed, carAhead, carSpeed;
    float hiddenAt;  // where, relative to the player, the car goes back to the pool
};

class Hide : public TrafficScene, public ::testing::WithParamInterface<HideCase> {};

// Overtaken traffic goes home 30 units behind the player, traffic that outran a slow player
// 170 units ahead of it.
TEST_P(Hide, TrafficThatLeftThePlayersSurroundingsGoesBackToThePool) {
    const HideCase c = GetParam();
    Build(Map::Type::One);
    player->speed = c.playerSpeed;
    CarAI* car = Spawn(Way::One, PlayerPosition().z + c.carAhead, c.carSpeed);
    float lastLead = 0;
    for (int step = 0; step < 3000 && car->gameObject().activeSelf(); ++step) {
        lastLead = car->transform().position().z - PlayerPosition().z;
        Step(1);
    }
    ASSERT_FALSE(car->gameObject().activeSelf());
    EXPECT_NEAR(lastLead, c.hiddenAt, 3.0f + car->GetComponent<engine::BoxCollider>()->size.z);
    EXPECT_EQ(std::count(road.pool->caraiNoActive.begin(), road.pool->caraiNoActive.end(), car), 1);
    EXPECT_TRUE(road.pool->caraiActive.empty());
}

INSTANTIATE_TEST_SUITE_P(Sides, Hide,
                         ::testing::Values(HideCase{30.0f, 40.0f, 5.0f, -30.0f},
                                           HideCase{8.0f, 140.0f, 18.0f, 170.0f}));

}  // namespace
}  // namespace traffic_test
