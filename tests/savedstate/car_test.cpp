/*
 * Checks how a car's upgrades, lock and paint pass between the preference store, a Car and the
 * CarManager that owns the list of cars. A Car reads its saved values under keys that end in its
 * id, turns its levels into statistics and prices, and writes changes back through its setters.
 * The manager builds the cars, keeps one of them current and makes sure the first is owned. Saved
 * values therefore have to be in the store before a Car or a manager is built, and the tests
 * follow that order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/CarModels.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameContext.h"
#include "savedstate/CarManager.h"
#include "savedstate/GameData.h"
#include "savedstate/PrefsStore.h"
#include "support/Managers.h"

namespace prefs = engine::PlayerPrefs;
using engine::Color;

namespace {

class CarTest : public ::testing::Test {
  protected:
    // The store is switched to memory before the managers go, so whatever a test saves stays out
    // of the real preferences.
    void SetUp() override {
        engine::Engine::Reset();
        prefs::UseInMemory();
        test::DestroyManagers();
    }
    void TearDown() override { test::DestroyManagers(); }
};

TEST_F(CarTest, StatisticsFollowTheTablesAtEachLevel) {
    // The four levels all differ, so a statistic that read another one's level would give a wrong
    // number. Speed is at 3, the top level, which is why its next price is 0.
    prefs::SetInt("INT_SPEEDLEVEL5", 3);
    prefs::SetInt("INT_BRAKELEVEL5", 0);
    prefs::SetInt("INT_FUELLEVEL5", 1);
    prefs::SetInt("INT_ACCLEVEL5", 2);
    Car car(5);
    EXPECT_FLOAT_EQ(car.MaxSpeed(), 215);
    EXPECT_FLOAT_EQ(car.Brake(), 10);
    EXPECT_FLOAT_EQ(car.Fuel(), 7.5f);
    EXPECT_FLOAT_EQ(car.Acc(), 9.5f);
    EXPECT_EQ(car.NextSpeedCoins(), 0);
    EXPECT_EQ(car.NextBrakeCoins(), 500);
    EXPECT_EQ(car.NextFuelCoins(), 800);
    EXPECT_EQ(car.NextAccCoins(), 900);
    EXPECT_EQ(car.price, 30000);
    EXPECT_EQ(car.name, "CarOK5");
}

TEST_F(CarTest, NextCostIsZeroOnlyAtTheTopLevel) {
    Car car(0);
    // Rows are levels 0 to 3 and columns are speed, brake, fuel and acceleration. A price belongs
    // to the step up from that level, so the last row has nothing left to sell.
    const int expected[][4] = {
        {600, 500, 700, 600}, {1000, 800, 800, 800}, {2000, 1000, 900, 900}, {0, 0, 0, 0}};
    for (int level = 0; level < 4; ++level) {
        car.SpeedLevel(level);
        car.BrakeLevel(level);
        car.FuelLevel(level);
        car.AccLevel(level);
        EXPECT_EQ(car.NextSpeedCoins(), expected[level][0]) << level;
        EXPECT_EQ(car.NextBrakeCoins(), expected[level][1]) << level;
        EXPECT_EQ(car.NextFuelCoins(), expected[level][2]) << level;
        EXPECT_EQ(car.NextAccCoins(), expected[level][3]) << level;
    }
}

TEST_F(CarTest, LevelSettersWriteTheirKeysAndLockedFlushes) {
    Car car(4);
    // Empties the pending writes first, so the pending state seen below can come only from the
    // FuelLevel call.
    prefs::Save();
    car.FuelLevel(2);
    EXPECT_EQ(prefs::GetInt("INT_FUELLEVEL4", -1), 2);
    EXPECT_TRUE(prefs::store().hasPending());
    // The flush covers the whole store, so the fuel level still waiting from above is saved along
    // with the lock. The new Car objects below then read both back.
    car.Locked(false);
    EXPECT_EQ(prefs::GetString("C.active4"), "false");
    EXPECT_FALSE(prefs::store().hasPending());
    EXPECT_FALSE(Car(4).Locked());
    EXPECT_EQ(Car(4).FuelLevel(), 2);
}

TEST_F(CarTest, TamperedLevelsAreRepairedToTheNearestRealLevel) {
    // Real levels run from 0 to 3, so 9 becomes 3 and -4 becomes 0. The smallest int checks that
    // the repair also holds at the edge of the type.
    prefs::SetInt("INT_SPEEDLEVEL2", 9);
    prefs::SetInt("INT_BRAKELEVEL2", -4);
    prefs::SetInt("INT_ACCLEVEL2", std::numeric_limits<int>::min());
    // Capturing starts before the car is built, so a warning given during construction is caught
    // too.
    engine::Log::Capture log;
    Car car(2);
    EXPECT_EQ(car.SpeedLevel(), 3);
    EXPECT_EQ(car.BrakeLevel(), 0);
    EXPECT_EQ(car.AccLevel(), 0);
    EXPECT_TRUE(log.Contains("INT_BRAKELEVEL2 = -4", engine::Log::Level::Warning));
    EXPECT_FLOAT_EQ(car.MaxSpeed(), 190);
    EXPECT_FLOAT_EQ(car.Brake(), 8);
    EXPECT_EQ(car.NextSpeedCoins(), 0);
    EXPECT_EQ(car.NextBrakeCoins(), 500);
}

TEST_F(CarTest, ManagerWrapsBothWays) {
    CarManager manager(11);
    ASSERT_EQ(manager.cars.size(), 11u);
    EXPECT_EQ(manager.currentCar->id, 0);
    // Each call also moves the current car, so these lines depend on their order: back from 0 to
    // 10, on to 0, then to 1.
    EXPECT_EQ(manager.GetPreCar()->id, 10);
    EXPECT_EQ(manager.GetNextCar()->id, 0);
    EXPECT_EQ(manager.GetNextCar()->id, 1);
    manager.currentCar = &manager.cars.back();
    EXPECT_EQ(manager.GetNextCar()->id, 0);
    // With no current car there is nothing to step from, so both directions begin at car 0 and not
    // at a neighbour of it.
    manager.currentCar = nullptr;
    EXPECT_EQ(manager.GetNextCar()->id, 0);
    manager.currentCar = nullptr;
    EXPECT_EQ(manager.GetPreCar()->id, 0);
    EXPECT_EQ(CarManager::Instance, &manager);
}

TEST_F(CarTest, EveryStartOwnsCarZeroAndMakesItCurrent) {
    // The store says car 0 is locked and car 3 is owned. The manager overrides the first and keeps
    // the second; cars with no saved entry count as locked.
    prefs::SetString("C.active0", "true");
    prefs::SetString("C.active3", "false");
    prefs::Save();
    CarManager manager(11);
    EXPECT_EQ(manager.currentCar, &manager.cars[0]);
    EXPECT_FALSE(manager.cars[0].Locked());
    EXPECT_EQ(prefs::GetString("C.active0"), "false");
    EXPECT_FALSE(prefs::store().hasPending());  // rewritten and saved at once
    EXPECT_FALSE(manager.cars[3].Locked());
    for (int id : {1, 2, 4, 10})
        EXPECT_TRUE(manager.cars[static_cast<size_t>(id)].Locked()) << id;
}

TEST_F(CarTest, MoreModelsThanTheCatalogueAreRefused) {
    // A count above kCars is cut down to it, and the manager is still built.
    CarManager manager(14);
    EXPECT_EQ(manager.cars.size(), static_cast<size_t>(GameData::kCars));
}

TEST_F(CarTest, UnpaintedCarShowsItsModelsBodyColour) {
    auto* go = engine::GameObject::Create("GameContext");
    {
        engine::Engine::BuildBatch batch;
        // The models are handed over inside the batch, and the braces close it before the context
        // is looked up.
        go->AddComponent<GameContext>()->prefabs = content::CarModels();
    }
    ASSERT_TRUE(GameContext::gameContext);
    test::DestroyManagers();  // the bootstrap made its own; this case builds one after painting
    const Color painted{0.25f, 0.5f, 0.75f, 1};
    // The key is the car's name, "CarOK" and its id. The colour is saved before the manager is
    // built, because the cars already have their colours when the loop reads them.
    PrefsStore::SetColor("CarOK7", painted);
    CarManager manager(11);
    for (const auto& recipe : content::CarModelRecipes()) {
        const Car& car = manager.cars[static_cast<size_t>(recipe.id)];
        EXPECT_EQ(car.color, recipe.id == 7 ? painted : recipe.paint) << recipe.id;
    }
    EXPECT_EQ(manager.currentColor, content::CarModelRecipes()[0].paint);
}

}  // namespace
