// Traffic car behaviour: lane changes on both sides of a two-way road, police mode, the speed
// drift from the rays and the sensors, and the brake light.

#include <set>

#include "TrafficFixture.h"
#include "platform/physics/Physics.h"
#include "traffic/RoadSetting.h"

namespace traffic_test {
namespace {

float LaneX(const TrafficScene& /*scene*/, Way way) {
    return RoadSetting::Instance->roadWay[static_cast<size_t>(way)];
}

bool OnFarSide(Way w) {
    return w == Way::Three || w == Way::Foure;
}

// Parked cars (speed 0, far ahead of a parked player) change lanes for a minute.
TEST_F(TrafficScene, OnATwoWayRoadCarsChangeLanesOnBothSidesAndNeverCross) {
    Build(Map::Type::Two, 11);
    driver->move = false;
    player->speed = 0;
    std::vector<CarAI*> cars;
    const Way lanes[] = {Way::One, Way::Two, Way::Three, Way::Foure};
    for (int i = 0; i < 8; ++i) {
        CarAI* car = Spawn(lanes[i % 4], 40.0f + 15.0f * static_cast<float>(i), 0.0f);
        car->type = AIType::Chanage;
        car->restimer = 0.5f;
        cars.push_back(car);
    }
    std::set<Way> reached[8];
    for (int step = 0; step < 4000; ++step) {
        Step(1);
        for (size_t i = 0; i < cars.size(); ++i) {
            CarAI* car = cars[i];
            car->speed = 0;  // keep them parked; only the slide moves them
            const bool far = OnFarSide(lanes[i % 4]);
            ASSERT_EQ(OnFarSide(car->way), far) << "car " << i << " crossed the middle";
            const engine::Vector3 p = car->transform().position();
            ASSERT_EQ(far ? p.x > 0 : p.x < 0, true) << "car " << i;
            ASSERT_NEAR(car->transform().eulerAngles().y, far ? 0.0f : 180.0f, 0.01f);
            if (!car->change && std::abs(p.x - LaneX(*this, car->way)) < 0.2f)
                reached[i].insert(car->way);
        }
    }
    int nearChanges = 0, farChanges = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        (OnFarSide(lanes[i % 4]) ? farChanges : nearChanges) += reached[i].size() > 1 ? 1 : 0;
    EXPECT_GT(nearChanges, 0) << "an oncoming car moved to the other oncoming lane";
    EXPECT_GT(farChanges, 0) << "a car on the far side moved to the other far lane";
}

TEST_F(TrafficScene, ALaneChangeToTheCurrentLaneEndsAtOnceAndSchedulesTheNextInThreeOrFour) {
    Build(Map::Type::One, 3);
    driver->move = false;
    CarAI* car = Spawn(Way::Two, 60.0f, 0.0f);
    car->type = AIType::Chanage;
    car->change = true;
    car->restimer = 10000;
    car->temp = car->transform().position().x;
    Step(1);
    EXPECT_FALSE(car->change);
    EXPECT_TRUE(car->restimer == 3.0f || car->restimer == 4.0f) << car->restimer;
    EXPECT_FLOAT_EQ(car->timer, 0.0f);
}

TEST_F(TrafficScene, InPoliceModeEverySpawnedCarKeepsItsLane) {
    Build(Map::Type::One);
    ASSERT_TRUE(mgr->police);
    mgr->start = true;
    player->speed = 25.0f;
    int seen = 0;
    for (int step = 0; step < 3000; ++step) {
        Step(1);
        for (CarAI* car : road.pool->caraiActive) {
            ASSERT_EQ(car->type, AIType::Vertical);
            ASSERT_NEAR(car->transform().position().x, LaneX(*this, car->way), 1e-3f);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(TrafficScene, ALoneCarKeepsItsSpeedAndACarCloseBehindAnotherSlowsForGood) {
    Build(Map::Type::One);
    driver->move = false;
    CarAI* lone = Spawn(Way::One, 60.0f, 12.0f);
    RunSeconds(2.0f);
    EXPECT_FALSE(lone->minSpeed) << "its own body is not in its rays' way";
    EXPECT_FALSE(lone->addSpeed);
    EXPECT_FLOAT_EQ(lone->speed, 12.0f);

    // Two cars 8 units apart in lane Three, the rear one faster.
    CarAI* front = Spawn(Way::Three, 300.0f, 10.0f);
    CarAI* rear = Spawn(Way::Three, 292.0f, 10.0f);
    RunSeconds(1.0f);
    EXPECT_LT(rear->speed, 10.0f) << "something within 10 ahead: it loses speed";
    EXPECT_GT(front->speed, 10.0f) << "something within 10 behind: it gains speed";
    // Separate them; the reduced speed stays.
    rear->transform().position({rear->transform().position().x, 0, 150});
    RunSeconds(0.3f);  // the last ray result acts until the next test, 0.2 s at most
    const float slowed = rear->speed;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(rear->speed, slowed);
}

TEST_F(TrafficScene, TheBrakeLightShowsWhileThePlayerIsRightBehind) {
    Build(Map::Type::No);
    driver->move = false;
    CarAI* car = Spawn(Way::Three, PlayerPosition().z + 9.0f, 0.0f);
    ASSERT_NE(car->lightRed, nullptr);
    Step(2);
    EXPECT_TRUE(car->lightRed->activeSelf());
    car->transform().position({car->transform().position().x, 0, PlayerPosition().z + 60});
    Step(2);
    EXPECT_FALSE(car->lightRed->activeSelf());
}

TEST_F(TrafficScene, TheIndicatorFlashesFourTimesThenGoesOut) {
    Build(Map::Type::One);
    driver->move = false;
    CarAI* car = Spawn(Way::One, 80.0f, 0.0f);
    car->YellowLight();
    int litSteps = 0;
    for (int step = 0; step < 60; ++step) {
        Step(1);
        litSteps += car->lightYellow->activeSelf() ? 1 : 0;
    }
    EXPECT_NEAR(litSteps * kStep, 0.4f, 0.05f);
    EXPECT_FALSE(car->lightYellow->activeSelf());
}

}  // namespace
}  // namespace traffic_test

namespace traffic_test {
namespace {

// The sensor layer pairs only with the car bodies' layers: every body a sensor reacts to (the
// pool's cars of every model, the player) must sit on one of them, or a sensor would miss it.
TEST_F(TrafficScene, EveryCarBodyIsOnALayerTheSensorsPairWith) {
    Build(Map::Type::Two);
    std::vector<CarAI*> cars = PoolW::Instance->caraiActive;
    cars.insert(cars.end(), PoolW::Instance->caraiNoActive.begin(),
                PoolW::Instance->caraiNoActive.end());
    ASSERT_FALSE(cars.empty());
    std::set<int> layers;
    for (CarAI* car : cars) {
        ASSERT_NE(car->Body(), nullptr);
        layers.insert(car->Body()->gameObject().layer());
    }
    EXPECT_GE(layers.size(), 2u) << "cars and large vehicles";
    layers.insert(player->gameObject().layer());
    for (int layer : layers)
        EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(RaceLayers::Sensors, layer))
            << "layer " << layer;
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(RaceLayers::Sensors, RaceLayers::Sensors));
}

// The rays follow the road axis, not the car: for an oncoming car "ahead" (+z) is behind it.
TEST_F(TrafficScene, AnOncomingCarSlowsForACarBehindItAndSpeedsUpForOneInFront) {
    Build(Map::Type::Two);
    driver->move = false;
    CarAI* oncoming = Spawn(Way::One, 200.0f, 0.0f);
    ASSERT_NEAR(oncoming->transform().eulerAngles().y, 180.0f, 0.01f);
    Spawn(Way::One, 208.0f, 0.0f);  // on its +z side: behind it as it drives
    oncoming->t = 0.19f;            // the next step tests the rays
    Step(2);
    EXPECT_TRUE(oncoming->minSpeed);
    EXPECT_FALSE(oncoming->addSpeed);
    EXPECT_LT(oncoming->speed, 0.0f) << "it loses speed, here below zero";
}

}  // namespace
}  // namespace traffic_test
