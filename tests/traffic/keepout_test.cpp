// Cars keep out of each other: a shove from the player fades, traffic brakes for the car ahead
// in its lane and waits for a gap before changing lanes, a recycled car starts in its spawn lane,
// and the police car keeps out of the player's car and of traffic.

#include <cmath>
#include <cstddef>
#include <vector>

#include "TrafficFixture.h"
#include "platform/core/Resources.h"
#include "traffic/PoliceCar.h"
#include "traffic/RoadBodies.h"

namespace traffic_test {
namespace {

struct Box {
    float minX, maxX, minZ, maxZ;
};

Box BoxOf(const engine::Component& c) {
    auto* box = c.GetComponent<engine::BoxCollider>();
    const engine::Vector3 p = c.transform().position();
    const float hx = 0.5f * box->size.x, hz = 0.5f * box->size.z;
    return {p.x - hx, p.x + hx, p.z + box->center.z - hz, p.z + box->center.z + hz};
}

bool Overlap(const Box& a, const Box& b) {
    constexpr float kDepth = 0.01f;
    return a.minX + kDepth < b.maxX && b.minX + kDepth < a.maxX && a.minZ + kDepth < b.maxZ &&
           b.minZ + kDepth < a.maxZ;
}

TEST_F(TrafficScene, AShoveFromThePlayerFadesOutWithinASecond) {
    Build(Map::Type::No);
    player->speed = 20.0f;
    CarAI* car = Spawn(Way::Three, PlayerPosition().z + 6.0f, 10.0f);
    float pushed = 0;
    for (int step = 0; step < 50 && pushed == 0; ++step) {
        Step(1);
        pushed = car->rig->velocity().z;
    }
    ASSERT_GT(pushed, 10.0f) << "touching the player pushes it ahead";
    player->speed = 0;  // let it go
    driver->move = false;
    RunSeconds(1.1f);
    EXPECT_EQ(car->rig->velocity().z, 0.0f) << "the push has died away";
}

// A faster car closing on a slower one in its lane brakes and follows it instead of driving
// into it; table of closing speeds and starting gaps.
TEST_F(TrafficScene, ACarNeverDrivesIntoTheCarAheadInItsLane) {
    struct Case {
        float lead, follow, gap;
    } cases[] = {
        {8.0f, 18.0f, 12.0f}, {8.0f, 18.0f, 3.0f}, {0.0f, 15.0f, 6.0f}, {12.0f, 13.0f, 1.0f}};
    for (const Case& c : cases) {
        Build(Map::Type::No);
        driver->move = false;
        CarAI* ahead = Spawn(Way::One, 60.0f, c.lead);
        const Box a = BoxOf(*ahead);
        CarAI* behind = Spawn(Way::One, 0.0f, c.follow);
        const Box b = BoxOf(*behind);
        behind->transform().position(
            {behind->transform().position().x, 0,
             60.0f - (a.maxZ - a.minZ) / 2 - c.gap - (b.maxZ - b.minZ) / 2});
        for (int step = 0; step < 400; ++step) {
            Step(1);
            ASSERT_FALSE(Overlap(BoxOf(*ahead), BoxOf(*behind)))
                << "lead " << c.lead << " follow " << c.follow << " gap " << c.gap << " step "
                << step;
        }
        EXPECT_LE(behind->RoadSpeed(), ahead->RoadSpeed() + 1.0f) << "it follows";
        TearDown();
        SetUp();
    }
}

TEST_F(TrafficScene, ALaneChangeWaitsForAGapBesideTheCar) {
    Build(Map::Type::No);
    driver->move = false;
    // A changing car on lane One heading for lane Two, with a bus-length car level with it there.
    CarAI* changer = Spawn(Way::One, 50.0f, 10.0f);
    CarAI* beside = Spawn(Way::Two, 50.0f, 10.0f);
    changer->type = AIType::Chanage;
    changer->restimer = 10000;
    changer->change = true;
    changer->way = Way::Two;
    changer->temp = road.roadSetting->roadWay[static_cast<size_t>(Way::Two)];
    const float startX = changer->transform().position().x;
    for (int step = 0; step < 300; ++step) {
        Step(1);
        ASSERT_FALSE(Overlap(BoxOf(*changer), BoxOf(*beside))) << "step " << step;
    }
    EXPECT_LT(changer->transform().position().x - startX, 0.5f) << "it waited beside the car";
    // Once the car beside is gone, the change goes ahead.
    road.pool->HideAICar(&beside->gameObject());
    RunSeconds(3.0f);
    EXPECT_GT(changer->transform().position().x - startX, 0.5f);
}

// A car recycled in the middle of a lane change on a two-way road starts its next ride in its
// spawn lane instead of sliding on toward the old target (across into the oncoming half).
TEST_F(TrafficScene, ARecycledCarStartsItsRideInItsSpawnLane) {
    Build(Map::Type::Two);
    driver->move = false;
    CarAI* car = Spawn(Way::Foure, 40.0f, 10.0f);
    car->type = AIType::Chanage;
    car->change = true;
    car->restimer = 10000;
    car->temp = road.roadSetting->roadWay[static_cast<size_t>(Way::One)];  // the far side
    Step(2);
    road.pool->HideAICar(&car->gameObject());
    CarAI* again = nullptr;
    while (again != car && !road.pool->caraiNoActive.empty())
        again = road.pool->GetAICar();
    ASSERT_EQ(again, car);
    const float laneX = road.roadSetting->roadWay[static_cast<size_t>(Way::Three)];
    car->transform().position({laneX, 0, 40.0f});
    car->way = Way::Three;
    car->BeforeGetObject();
    car->type = AIType::Chanage;
    car->timer = 0;
    car->restimer = 100;  // no new change during the check
    RunSeconds(4.0f);
    EXPECT_FALSE(car->change);
    EXPECT_NEAR(car->transform().position().x, laneX, 1e-3f);
}

class PoliceKeepOut : public TrafficScene {
  protected:
    void BringInPolice(Map::Type mode) {
        Build(mode);
        content::RegisterPoliceCar();
        engine::GameObject* go =
            engine::Resources::LoadPrefab("PoliceCar")
                ->Instantiate(road.playerStart, engine::Quaternion::identity());
        police = go->GetComponent<PoliceCar>();
        police->road = road.roads;
        police->roadWays = road.roadWay;
        police->player = player;
        police->speed = 25.0f;
        police->transform().position({road.playerStart.x, 0, PlayerPosition().z - 20.0f});
    }
    PoliceCar* police = nullptr;
};

// Chasing from behind in the player's lane, it never runs into the player's car: it slows,
// takes another lane and goes past; with traffic about, it keeps out of those cars as well.
TEST_F(PoliceKeepOut, ThePoliceCarKeepsOutOfThePlayerAndTraffic) {
    BringInPolice(Map::Type::One);
    player->speed = 15.0f;
    mgr->start = true;
    bool passed = false;
    for (int step = 0; step < 3000; ++step) {
        Step(1);
        const Box cop = BoxOf(*police);
        ASSERT_FALSE(Overlap(cop, BoxOf(*player))) << "step " << step;
        for (CarAI* car : road.pool->caraiActive)
            ASSERT_FALSE(Overlap(cop, BoxOf(*car))) << "step " << step;
        passed = passed || police->transform().position().z > PlayerPosition().z + 10.0f;
    }
    EXPECT_TRUE(passed) << "it still gets past the player";
}

}  // namespace
}  // namespace traffic_test

namespace traffic_test {
namespace {

// A car brakes for whichever body ahead in its lane leaves it the least speed: a standing car
// farther on may allow less than a quick one close ahead, a slow one close ahead less than a
// standing one far on. Both ways along the road (oncoming traffic on a two-way map).
TEST_F(TrafficScene, ACarBrakesForTheBodyThatAllowsTheLeastSpeedNotTheNearest) {
    struct Case {
        Map::Type mode;
        float nearGap, nearSpeed, farGap, farSpeed;
        bool farDecides;
    } cases[] = {
        {Map::Type::No, 6.0f, 20.0f, 30.0f, 0.0f, true},
        {Map::Type::No, 6.0f, 3.0f, 30.0f, 0.0f, false},
        {Map::Type::No, 6.0f, 20.0f, 90.0f, 0.0f, false},
        {Map::Type::No, 40.0f, 20.0f, 45.0f, 0.0f, true},
        {Map::Type::Two, 6.0f, 20.0f, 30.0f, 0.0f, true},
        {Map::Type::Two, 6.0f, 3.0f, 30.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        Build(c.mode);
        driver->move = false;
        CarAI* self = Spawn(Way::One, 200.0f, 30.0f);
        const float dir = self->transform().forward().z >= 0 ? 1.0f : -1.0f;
        const float along = kCarLength + c.nearGap;
        CarAI* nearCar = Spawn(Way::One, 200.0f + dir * along, c.nearSpeed);
        CarAI* farCar = Spawn(Way::One, 200.0f + dir * (along + kCarLength + c.farGap), c.farSpeed);
        Step(1);
        traffic::Body body;
        ASSERT_TRUE(traffic::BoundsOf(*self->Body(), body));
        const traffic::Body* ahead = nullptr;
        const float safe = traffic::RoadBodies::Now().SafeSpeed(body, dir, 100.0f, &ahead);
        ASSERT_TRUE(ahead) << "near gap " << c.nearGap << " far gap " << c.farGap;
        EXPECT_LT(safe, 100.0f);
        EXPECT_EQ(ahead->owner, &(c.farDecides ? farCar : nearCar)->gameObject())
            << "near gap " << c.nearGap << " far gap " << c.farGap;
        TearDown();
        SetUp();
    }
}

// The road's table after a step holds every car's box where the car is and its road speed, in
// the row it was given that step, also after cars ahead of it in the table left the road
// (their rows went to the cars after them). Table of which car leaves, on a one-way road and on
// a two-way one (where the near lanes' cars face the other way).
TEST_F(TrafficScene, TheRoadTableFollowsEachCarAfterOthersLeave) {
    for (const Map::Type map : {Map::Type::No, Map::Type::Two})
        for (const int leaving : {0, 1, 2}) {
            SCOPED_TRACE(map == Map::Type::Two ? "two-way road" : "one-way road");
            Build(map);
            driver->move = false;
            std::vector<CarAI*> cars = {
                Spawn(Way::One, 20.0f, 10.0f), Spawn(Way::Two, 40.0f, 12.0f),
                Spawn(Way::Three, 60.0f, 14.0f), Spawn(Way::Foure, 80.0f, 16.0f)};
            Step(3);
            PoolW::Instance->HideAICar(&cars[static_cast<std::size_t>(leaving)]->gameObject());
            cars.erase(cars.begin() + leaving);
            for (int step = 0; step < 3; ++step) {
                Step(1);
                const traffic::RoadBodies& road = traffic::RoadBodies::Now();
                for (CarAI* car : cars) {
                    traffic::Body now;
                    ASSERT_TRUE(traffic::BoundsOf(*car->Body(), now));
                    const traffic::Body* row = nullptr;
                    for (std::size_t i = 0; i < road.size(); ++i)
                        if (road[i].owner == now.owner)
                            row = &road[i];
                    ASSERT_TRUE(row) << "leaving " << leaving;
                    EXPECT_EQ(row->minZ, now.minZ) << "leaving " << leaving;
                    EXPECT_EQ(row->maxX, now.maxX) << "leaving " << leaving;
                    EXPECT_EQ(row->roadSpeed, car->RoadSpeed()) << "leaving " << leaving;
                }
            }
            TearDown();
            SetUp();
        }
}

}  // namespace
}  // namespace traffic_test
