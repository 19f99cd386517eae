// The end of a run through the game-over screen's own buttons: the continue offer accepted
// (the rewarded advertisement's reward continues the run) and declined (results, then the
// menu scene opening on the garage).

#include <gtest/gtest.h>

#include "kit/config/KitReset.h"
#include "platform/ui/UIInput.h"
#include "race/RaceFixture.h"

namespace {

class GameOverTest : public racetest::RaceTest {
  protected:
    void SetUp() override {
        QorinSDK::ResetKitState();
        RaceTest::SetUp();
    }
    void TearDown() override {
        RaceTest::TearDown();
        QorinSDK::ResetKitState();
    }
    void Crash() {
        LoadRace(0, Map::Type::One);
        NoTraffic();
        FinishCountDown();
        Mgr().score = 40;
        Mgr().coins = 30;
        Mgr().over = true;
        Mgr().CarCollisionOver(nullptr);
        // 1.5 s of real time, then the interstitial step (none shows here) freezes the game.
        for (int i = 0; i < 200 && engine::Time::timeScale() != 0.0f; ++i)
            Step();
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        ASSERT_TRUE(OverViewPresenter::Instance->imgCrashed->gameObject().activeInHierarchy());
    }
    void Click(const char* name) {
        ASSERT_TRUE(engine::UIInput::Click(name)) << name;
        Step();
    }
};

TEST_F(GameOverTest, AcceptingTheOfferContinuesTheRunWithoutPayingCoins) {
    Crash();
    const int wallet = PlayerManager::Instance->Coins();
    Click("btnFree");
    Step(2);
    EXPECT_FALSE(OverViewPresenter::Instance->UIGameObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Mgr().over);
    EXPECT_EQ(Mgr().score, 40);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet);  // the reward is the continue
    EXPECT_TRUE(GameViewPresenter::Instance->UIGameObject->activeSelf());
    EXPECT_TRUE(GameInfoViewPresenter::Instance->UIGameObject->activeSelf());
}

TEST_F(GameOverTest, DecliningShowsTheResultsAndTheMenuOpensOnTheGarage) {
    Crash();
    Click("btnCancel");
    EXPECT_FALSE(OverViewPresenter::Instance->imgCrashed->gameObject().activeSelf());
    EXPECT_TRUE(OverViewPresenter::Instance->imgOver->gameObject().activeInHierarchy());
    Click("btnMenu");
    Step(3);
    EXPECT_EQ(engine::Engine::Get().activeScene().name, "Garage");
    auto* garage = engine::GameObject::Find("CarsPanel");
    ASSERT_NE(garage, nullptr);
    EXPECT_TRUE(garage->activeInHierarchy());
    EXPECT_EQ(engine::GameObject::Find("MenuPanel"), nullptr);
}

}  // namespace
