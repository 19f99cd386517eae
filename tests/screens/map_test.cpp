// The main menu and the two-step map screen through the real menu scene.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameMgr.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "screens/CarsViewPresenter.h"
#include "screens/LoadingView.h"
#include "screens/MapViewPresenter.h"
#include "support/MenuScene.h"

namespace {

// Each test starts on the map step, reached as a player would: play opens the garage and next
// opens the maps over it. Tests of the mode step click next once more.
class MapTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
        Click("btnNext");
    }
    MapManager& Maps() { return *MapManager::Instance; }
    GameMgr& Mgr() { return *GameMgr::Instance; }
    // `Active` gives null for an object that is not showing, so this and `PositionOf` may be
    // called only for visible ones. Anchored positions are relative to the parent, so comparing a
    // frame with a button relies on both being laid out in the same parent space.
    engine::Vector2 FramePosition(const char* frame) {
        return Active(frame)->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    engine::Vector2 PositionOf(const char* button) {
        return Active(button)->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
};

TEST_F(MapTest, NextFromTheGarageOpensTheMapStepOverIt) {
    ASSERT_NE(Active("MapPanel"), nullptr);
    EXPECT_NE(Active("imgScene"), nullptr);
    EXPECT_EQ(Active("imgType"), nullptr);
    // The car model is put away while its panel stays active, so an active `CarsPanel` alone does
    // not mean the garage is what the player sees.
    EXPECT_EQ(Active("carContatiner"), nullptr);
    EXPECT_NE(Active("CarsPanel"), nullptr);  // left underneath
    // The garage's controls under the map screen cannot be reached.
    EXPECT_TRUE(Clickable("btnBack"));
    EXPECT_FALSE(Clickable("btnUpSpeed"));
    // The start map (2) is selected and its frame sits on its card.
    EXPECT_EQ(Maps().currentMap->id, 2);
    EXPECT_EQ(FramePosition("imgMapbg"), PositionOf("btnMap2"));
    EXPECT_FALSE(Mgr().police);
}

TEST_F(MapTest, MapAndModeChoicesReachTheRace) {
    Click("btnMap1");
    EXPECT_EQ(Maps().currentMap->id, 1);
    EXPECT_EQ(FramePosition("imgMapbg"), PositionOf("btnMap1"));
    Click("btnNext");
    ASSERT_NE(Active("imgType"), nullptr);
    EXPECT_EQ(Active("imgScene"), nullptr);

    Click("btnType0");
    EXPECT_EQ(Maps().currentMap->type, Map::Type::One);
    EXPECT_TRUE(Mgr().police);
    Click("btnType2");
    EXPECT_EQ(Maps().currentMap->type, Map::Type::Timer);
    EXPECT_TRUE(Mgr().police);  // choosing another mode leaves the chase on
    EXPECT_EQ(FramePosition("imgMapbg2"), PositionOf("btnType2"));

    // The first race ever loads at once, with no advertisement and no cover.
    Click("btnPlay");
    // The scene follows the chosen map: map 1 loads "Play1", while the tests that keep the start
    // map 2 end in "Play2".
    EXPECT_EQ(engine::Engine::Get().activeScene().name, "Play1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MapViewPresenter::isPlayedGameStr), 1);
    // Read again after the scene change, to show that the choice outlives the menu scene.
    EXPECT_EQ(MapManager::Instance->currentMap->type, Map::Type::Timer);
}

TEST_F(MapTest, ModesOtherThanThePoliceChaseLeaveThePoliceOff) {
    Click("btnNext");
    // `btnType0` must stay out of this list: once it has switched the police on, the other modes
    // leave them on, and the check would fail.
    for (const char* mode : {"btnType1", "btnType2", "btnType3"}) {
        Click(mode);
        EXPECT_FALSE(Mgr().police) << mode;
    }
    EXPECT_EQ(Maps().currentMap->type, Map::Type::No);
}

TEST_F(MapTest, ModeStepShowsTheBestScoreOfEachScoredMode) {
    // The scores are set before the mode step opens, and all three differ, so a label showing
    // another mode's score is caught.
    PlayerManager::Instance->Score0(120);
    PlayerManager::Instance->Score1(340);
    PlayerManager::Instance->Score2(560);
    Click("btnNext");
    EXPECT_EQ(TextOf("txtTypeScores0"), "120");
    EXPECT_EQ(TextOf("txtTypeScores1"), "340");
    EXPECT_EQ(TextOf("txtTypeScores2"), "560");
}

TEST_F(MapTest, BackStepsFromModeToMapToGarage) {
    Click("btnNext");
    Click("btnBack");
    EXPECT_NE(Active("imgScene"), nullptr);
    EXPECT_EQ(Active("imgType"), nullptr);
    EXPECT_NE(Active("MapPanel"), nullptr);
    Click("btnBack");
    EXPECT_EQ(Active("MapPanel"), nullptr);
    EXPECT_NE(Active("carContatiner"), nullptr);
    EXPECT_NE(Active("CarsPanel"), nullptr);
    EXPECT_TRUE(CarsViewPresenter::Instance->CurrCarObj);
}

TEST_F(MapTest, ALockedMapIsBoughtWithItsPriceOnly) {
    Map& map0 = Maps().mapList[0];
    // Changing the lock does not by itself redraw the card here; `ShowScene` and one frame bring
    // up the unlock button before it is looked for.
    map0.Locked(true);
    MapViewPresenter::Instance->ShowScene();
    Frames(1);
    ASSERT_NE(Active("btnLocked0"), nullptr);
    EXPECT_EQ(TextOf("txtMapPrices0"), "5000");
    EXPECT_FALSE(Clickable("btnMap0"));  // the cover is on top
    const int before = PlayerManager::Instance->Coins();
    // The refusal below can be tested only if the player starts with less than the price.
    ASSERT_LT(before, map0.price);
    Click("btnLocked0");
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_TRUE(map0.locked);
    EXPECT_EQ(PlayerManager::Instance->Coins(), before);

    // Tops the balance up to exactly the price: with 1000 coins held and a price of 5000 it adds
    // 4000. The purchase must then succeed with nothing to spare and leave 0.
    PlayerManager::Instance->AddCoins(map0.price - before);
    Click("btnLocked0");
    EXPECT_FALSE(map0.locked);
    EXPECT_EQ(Active("btnLocked0"), nullptr);
    // Buying also selects the map. Comparing addresses shows that the current map is the list's
    // own entry and not a copy.
    EXPECT_EQ(Maps().currentMap, &map0);
    EXPECT_EQ(PlayerManager::Instance->Coins(), 0);
    EXPECT_EQ(MapViewPresenter::Instance->txtPlayerCoin->text(), "0");
}

TEST_F(MapTest, ALockedMapCannotBeSelected) {
    Maps().mapList[1].Locked(true);
    // Called directly, because the cover would keep a click from reaching the card. The selection
    // must refuse a locked map by itself and keep map 2.
    MapViewPresenter::Instance->SelectedMap(1);
    Frames(1);
    EXPECT_EQ(Message(), "UnLocked");
    EXPECT_EQ(Maps().currentMap->id, 2);
}

TEST_F(MapTest, LaterRacesShowTheCoverAndWaitBeforeLoading) {
    // Marks the first race as already played, so that play takes the later-race path and not the
    // immediate load.
    MapViewPresenter::IsPlayedGame(true);
    Click("btnNext");
    Click("btnPlay");
    // Without an ad service the interstitial step continues at once: the cover goes up and
    // the race loads after 1.5 s of real time.
    EXPECT_NE(Active("LoadingViewObj"), nullptr);
    EXPECT_EQ(engine::Engine::Get().activeScene().name, "Garage");
    // The two waits straddle the 1.5 s delay: after 1.3 s the garage must still be there, and
    // after 1.3 + 0.4 = 1.7 s the race must have loaded.
    Seconds(1.3);
    EXPECT_EQ(engine::Engine::Get().activeScene().name, "Garage");
    Seconds(0.4);
    EXPECT_EQ(engine::Engine::Get().activeScene().name, "Play2");
}

TEST_F(MapTest, AfterARaceTheMenuSceneOpensOnTheGarage) {
    Click("btnNext");
    Click("btnPlay");
    // No waiting is needed here: this is the first race, which loads at once.
    ASSERT_EQ(engine::Engine::Get().activeScene().name, "Play2");
    Mgr().menuBack = false;  // as a race start leaves it
    engine::Engine::Get().LoadScene(0);
    Frames(3);
    EXPECT_EQ(Active("MenuPanel"), nullptr);
    EXPECT_NE(Active("CarsPanel"), nullptr);
    // The flag is true again once the menu scene has opened, so a false value serves for one
    // return only.
    EXPECT_TRUE(Mgr().menuBack);
}

}  // namespace
