// The garage through the real menu scene: buying, upgrading, painting and browsing.

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameR.h"
#include "race/PlayShare.h"
#include "savedstate/CarManager.h"
#include "savedstate/GameData.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "screens/CarsViewPresenter.h"
#include "support/MenuScene.h"

namespace {

// Opens the garage from the menu, so each test starts with the first car on the turntable. Tests
// act through button clicks and then compare three places that must agree: the labels on the
// screen, the car and player managers, and the saved preferences.
class GarageTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
    }
    CarsViewPresenter& Garage() { return *CarsViewPresenter::Instance; }
    Car& Current() { return *CarManager::Instance->currentCar; }
    PlayerManager& Player() { return *PlayerManager::Instance; }
    // Sets an exact balance: GetCoins takes the whole wallet out, then AddCoins puts the wanted
    // sum in. With 5000 held, SetCoins(250) goes 5000, 0, 250. The managers are changed directly,
    // so UpdateCoins is needed to bring the label into line.
    void SetCoins(int coins) {
        Player().GetCoins(Player().Coins());
        Player().AddCoins(coins);
        Garage().UpdateCoins();
    }
    // Reads the body material shared through playShare, not the car's stored colour. It therefore
    // shows a preview as well as a paid paint, and comparing it with Current().color tells the two
    // apart.
    engine::Color TurntablePaint() {
        auto* share = Garage().playShare.get();
        return share->bodyMaterial->GetColor("_DiffuseColor");
    }
};

TEST_F(GarageTest, PlayOpensTheGarageOnTheFirstCarWithItsFigures) {
    EXPECT_EQ(Active("MenuPanel"), nullptr);
    ASSERT_NE(Active("CarsPanel"), nullptr);
    ASSERT_TRUE(Garage().CurrCarObj);
    EXPECT_EQ(Garage().CurrCarObj->name(), "Car0");
    EXPECT_TRUE(Garage().CurrCarObj->transform().IsChildOf(&Garage().CarPos->transform()));
    EXPECT_EQ(TextOf("txtMaxSpeed"), "121");
    EXPECT_EQ(TextOf("txtSpeedUpCoins"), "600");
    // The bar is filled in proportion to 200, so a speed of 121 fills 0.605 of it.
    EXPECT_FLOAT_EQ(Garage().imgSpeed->fillAmount, 121.0f / 200.0f);
    EXPECT_NE(Active("objNext"), nullptr);  // car 0 is owned
    EXPECT_EQ(Active("objLock"), nullptr);
}

TEST_F(GarageTest, BuyingACarNeedsItsPriceAndThenOwnsIt) {
    Click("btnNextCar");
    ASSERT_EQ(Current().id, 1);
    ASSERT_TRUE(Current().locked);
    EXPECT_NE(Active("objLock"), nullptr);
    EXPECT_EQ(Active("objNext"), nullptr);  // a locked car cannot be raced
    const int price = Current().price;
    EXPECT_EQ(TextOf("txtCarCoin"), std::to_string(price));

    // One coin short is the nearest failing balance: the car stays locked and nothing is deducted.
    SetCoins(price - 1);
    Click("btnBuyCar");
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_TRUE(Current().locked);
    EXPECT_EQ(Player().Coins(), price - 1);

    // The exact price is enough and leaves a balance of 0.
    SetCoins(price);
    Click("btnBuyCar");
    EXPECT_EQ(Message(), "Unlock Success");
    EXPECT_FALSE(Current().locked);
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_EQ(TextOf("txtPlayerCoin"), "0");
    EXPECT_EQ(Active("objLock"), nullptr);
    EXPECT_NE(Active("objNext"), nullptr);
    // The purchase survives a restart of the game.
    EXPECT_FALSE(Car(1).locked);
}

TEST_F(GarageTest, ThreeUpgradesThenTheTopLevelIsRefused) {
    const auto& costs = GameData::maxspeed;
    // Exactly the price of all three upgrades, 600 + 1000 + 2000 = 3600, so the wallet must end at
    // 0 if each step charges its own price once.
    SetCoins(costs[0] + costs[1] + costs[2]);
    const char* speeds[] = {"125", "130", "135"};
    // The label gives the price of the next level, so it runs one step ahead of the level just
    // bought and turns to "Max" when level 3 is reached.
    const char* nextCosts[] = {"1000", "2000", "Max"};
    for (int i = 0; i < 3; ++i) {
        Click("btnUpSpeed");
        EXPECT_EQ(Message(), "Upgrade Success") << i;
        EXPECT_EQ(Current().SpeedLevel(), i + 1);
        EXPECT_EQ(TextOf("txtMaxSpeed"), speeds[i]);
        EXPECT_EQ(TextOf("txtSpeedUpCoins"), nextCosts[i]);
    }
    EXPECT_EQ(Player().Coins(), 0);
    // More than any upgrade above cost, so the refusal can only come from the level.
    SetCoins(10000);
    Click("btnUpSpeed");
    EXPECT_EQ(Message(), "Highest Level");
    EXPECT_EQ(Player().Coins(), 10000);
    EXPECT_EQ(Current().SpeedLevel(), 3);
    // The level is saved under a key that ends in the car's id, here 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("INT_SPEEDLEVEL0"), 3);
}

TEST_F(GarageTest, ADamagedLevelAboveTheTopIsRefusedLikeTheTop) {
    Current().SpeedLevel(7);  // as a hand-edited profile could hold
    SetCoins(10000);
    // The level was changed behind the screen's back, so the figures have to be refreshed by hand
    // before the label is read.
    CarsViewPresenter::Instance->UpdateInfo(&Current());
    EXPECT_EQ(TextOf("txtSpeedUpCoins"), "Max");
    Click("btnUpSpeed");
    EXPECT_EQ(Message(), "Highest Level");
    EXPECT_EQ(Player().Coins(), 10000);
    // The refusal leaves the level as it was; it is not pulled down to 3.
    EXPECT_EQ(Current().SpeedLevel(), 7);
}

TEST_F(GarageTest, AnUpgradeShortOfCoinsChangesNothing) {
    SetCoins(GameData::brake[0] - 1);
    Click("btnUpBrake");
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_EQ(Current().BrakeLevel(), 0);
    EXPECT_EQ(Player().Coins(), GameData::brake[0] - 1);
}

TEST_F(GarageTest, ALockedCarCanBeNeitherUpgradedNorPainted) {
    // Plenty of coins, so that "Locked" is the answer because of the car and not because of the
    // balance.
    SetCoins(100000);
    Click("btnNextCar");
    ASSERT_TRUE(Current().locked);
    for (const char* button : {"btnUpSpeed", "btnUpBrake", "btnUpFuel", "btnUpAcc", "btnColor"}) {
        Click(button);
        EXPECT_EQ(Message(), "Locked") << button;
    }
    EXPECT_EQ(Player().Coins(), 100000);
    EXPECT_EQ(Active("imgColor"), nullptr);
}

TEST_F(GarageTest, PaintingPreviewsThenChargesAndKeepsTheColour) {
    // A copy, so it still holds the old paint after the car's colour changes below.
    const engine::Color saved = Current().color;
    Click("btnColor");
    ASSERT_NE(Active("imgColor"), nullptr);
    EXPECT_EQ(Active("imgData"), nullptr);
    // Browsing is blocked in paint mode, so the car cannot change under a preview.
    EXPECT_FALSE(Clickable("btnNextCar"));

    // A preview, then closing without paying restores the saved paint.
    Click("btnColors2");
    // The expected colour is read from the swatch itself, so the test does not depend on the
    // palette.
    const engine::Color offered = Garage().btnColors[2]->GetComponent<engine::Image>()->color;
    EXPECT_EQ(TurntablePaint(), offered);
    Click("btnColorClose");
    // The preview was written into the shared material, so closing has to put the car's saved
    // colour back there.
    EXPECT_EQ(TurntablePaint(), saved);
    EXPECT_NE(Active("imgData"), nullptr);

    // Short of coins: refused, still in paint mode with the preview.
    SetCoins(CarsViewPresenter::kPaintPrice - 1);
    // Closing left paint mode, so it has to be entered again before a swatch can be picked.
    Click("btnColor");
    Click("btnColors5");
    const engine::Color blue = Garage().btnColors[5]->GetComponent<engine::Image>()->color;
    Click("btnApplyColor");
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_NE(Active("imgColor"), nullptr);
    EXPECT_EQ(TurntablePaint(), blue);

    // The refusal kept paint mode open with swatch 5 chosen, so applying again needs no new pick.
    // The exact price is enough and leaves 0.
    SetCoins(CarsViewPresenter::kPaintPrice);
    Click("btnApplyColor");
    EXPECT_EQ(Message(), "Success");
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_EQ(Active("imgColor"), nullptr);
    EXPECT_EQ(Current().color, blue);
    // The paid colour must reach the preferences too, where it is stored under the car's name.
    EXPECT_EQ(PrefsStore::GetColor(Current().name, saved), blue);
    // The race car is made from the same template: its body material carries the paint.
    Click("btnNextCar");
    Click("btnPreCar");
    EXPECT_EQ(TurntablePaint(), blue);
}

TEST_F(GarageTest, TheCornerCloseAlsoUndoesThePreview) {
    const engine::Color saved = Current().color;
    Click("btnColor");
    Click("btnColors0");
    Click("btnColorCloseBack");
    EXPECT_EQ(TurntablePaint(), saved);
    EXPECT_EQ(Active("imgColor"), nullptr);
}

// Going back from the first car, id 0, leads to the last one, id 10, and going forward from there
// returns to 0.
TEST_F(GarageTest, BrowsingWrapsAroundTheList) {
    Click("btnPreCar");
    EXPECT_EQ(Current().id, 10);
    EXPECT_EQ(Garage().CurrCarObj->name(), "Car10");
    Click("btnNextCar");
    EXPECT_EQ(Current().id, 0);
    EXPECT_EQ(Garage().CurrCarObj->name(), "Car0");
    // Exactly one display car stands on the turntable after browsing.
    Frames(1);
    // Counted a frame later, once the models replaced while browsing are gone; a higher count
    // would mean an old car was left standing.
    EXPECT_EQ(Garage().CarPos->transform().childCount(), 1);
}

// Leaving must clear the display car as well as hide the panel: CurrCarObj becomes empty and the
// turntable object is switched off.
TEST_F(GarageTest, BackLeavesToTheMenuAndTakesTheCarAway) {
    Click("btnBack");
    EXPECT_NE(Active("MenuPanel"), nullptr);
    EXPECT_EQ(Active("CarsPanel"), nullptr);
    EXPECT_FALSE(Garage().CurrCarObj);
    EXPECT_EQ(Active("CarPos"), nullptr);
}

TEST_F(GarageTest, TheMenuRecordsThePackageAndTheMenuStateForThePartnerFeed) {
    EXPECT_EQ(GameR::packageName, "com.example.test");
    EXPECT_EQ(GameR::gameState, GameStateWLT::MENU);
}

// With no advertisement to wait for, the reward is paid within two frames: 250 + 5000 = 5250.
// Wallet, label and saved value must all show it.
TEST_F(GarageTest, FreeCoinsArriveAtOnceWithoutAnAdService) {
    SetCoins(250);
    Click("btnGetFree");
    Frames(2);
    EXPECT_EQ(Player().Coins(), 5250);
    EXPECT_EQ(TextOf("txtPlayerCoin"), "5250");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("STR_COINS"), 5250);  // saved at once
    EXPECT_EQ(Message(), "Got 5000 Coins.");
}

// The wallet stops at its top instead of wrapping to a negative balance.
TEST_F(GarageTest, FreeCoinsNearTheTopOfTheWalletStopAtTheTop) {
    // 2147480000 + 5000 would be 2147485000, which is 1353 above the largest int, 2147483647. The
    // balance has to stop at that limit, on the label and in the saved value too.
    SetCoins(2147480000);
    Click("btnGetFree");
    Frames(2);
    EXPECT_EQ(Player().Coins(), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("STR_COINS"), std::numeric_limits<int>::max());
    EXPECT_EQ(TextOf("txtPlayerCoin"), std::to_string(std::numeric_limits<int>::max()));
}

// A profile whose saved level is below the bottom: the garage shows and sells level 0 -> 1,
// and what the coins bought is a real change of the car.
class DamagedGarageTest : public test::MenuSceneTest {
  protected:
    // The values are written after the base set-up and before LoadMenu, so the car and the wallet
    // start from them when the scene loads.
    void SetUp() override {
        MenuSceneTest::SetUp();
        engine::PlayerPrefs::SetInt("INT_SPEEDLEVEL0", -2);
        engine::PlayerPrefs::SetInt("STR_COINS", 5000);
        LoadMenu();
        Click("btnPlay");
    }
};

// The saved -2 reads as level 0, so the first upgrade costs 600, leaves 5000 - 600 = 4400 and
// saves level 1. Merely adding one to the stored value would give -1.
TEST_F(DamagedGarageTest, ANegativeLevelIsBoughtAsLevelOneForItsPrice) {
    Car& car = *CarManager::Instance->currentCar;
    EXPECT_EQ(car.SpeedLevel(), 0);
    EXPECT_EQ(TextOf("txtSpeedUpCoins"), std::to_string(GameData::maxspeed[0]));
    // Kept for the comparison after the purchase, because the level and the balance alone would
    // not prove that the car's speed changed.
    const std::string before = TextOf("txtMaxSpeed");
    Click("btnUpSpeed");
    EXPECT_EQ(Message(), "Upgrade Success");
    EXPECT_EQ(PlayerManager::Instance->Coins(), 5000 - GameData::maxspeed[0]);
    EXPECT_EQ(car.SpeedLevel(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("INT_SPEEDLEVEL0"), 1);
    EXPECT_NE(TextOf("txtMaxSpeed"), before) << "the coins bought a faster car";
    EXPECT_EQ(TextOf("txtSpeedUpCoins"), std::to_string(GameData::maxspeed[1]));
}

}  // namespace
