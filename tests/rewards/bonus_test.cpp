// The bonus ticket game: through the garage's bonus page, and on a small board of its own for
// the strip rules.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/UIFactory.h"
#include "rewards/Bonus.h"
#include "savedstate/PlayerManager.h"
#include "screens/CarsViewPresenter.h"
#include "support/MenuScene.h"

namespace {

class BonusGameTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
        Click("btnBonus");
        Player().GetTickets(Player().Tickets());  // an empty stock to start from
    }
    Bonus& Game() { return *CarsViewPresenter::Instance->bonus; }
    PlayerManager& Player() { return *PlayerManager::Instance; }
};

TEST_F(BonusGameTest, TheBonusPageCoversTheGarage) {
    EXPECT_NE(Active("imgBonus"), nullptr);
    EXPECT_EQ(Active("CarPos"), nullptr);
    EXPECT_FALSE(Clickable("btnBack"));
    EXPECT_FALSE(Clickable("btnUpSpeed"));
    Click("btnBonusBack");
    EXPECT_EQ(Active("imgBonus"), nullptr);
    EXPECT_NE(Active("CarPos"), nullptr);
    EXPECT_TRUE(Clickable("btnBack"));
}

TEST_F(BonusGameTest, WithoutATicketNothingHappens) {
    ASSERT_EQ(Player().Tickets(), 0);
    Click("btnBonusStart");
    EXPECT_TRUE(Game().IsOK());
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(Clickable("btnBonusStart"));
}

TEST_F(BonusGameTest, AGameRunsFromStartToAwardAndCostsOneTicket) {
    engine::Random::InitState(11);
    Player().AddTickets(2);
    std::vector<engine::Vector3> start;
    for (engine::Image* picture : Game().imgBonus)
        start.push_back(picture->transform().localPosition());

    Click("btnBonusStart");
    EXPECT_EQ(Player().Tickets(), 1);
    EXPECT_EQ(TextOf("txtPlayerTickets"), "1");
    EXPECT_FALSE(Game().IsOK());
    EXPECT_FALSE(Clickable("btnBonusStart"));
    EXPECT_FALSE(Clickable("btnBonusBack"));  // leaving is blocked while it runs

    // A second start request while it runs neither starts nor costs anything.
    CarsViewPresenter::Instance->BonusStart();
    EXPECT_EQ(Player().Tickets(), 1);

    Seconds(2);
    bool moved = false;
    for (size_t i = 0; i < start.size(); ++i)
        moved = moved || Game().imgBonus[i]->transform().localPosition() != start[i];
    EXPECT_TRUE(moved);

    // The spin lasts 7 to 10 s; find the award: the marker hides and a picture grows.
    engine::Image* winner = nullptr;
    for (int f = 0; f < 11 * 60 && !winner; ++f) {
        Frames(1);
        if (!Game().check->gameObject().activeSelf())
            winner = Game().Nearest();
    }
    ASSERT_NE(winner, nullptr);
    Seconds(1.5);
    EXPECT_NEAR(winner->transform().localScale().x, 2.0f, 0.05f);
    EXPECT_NEAR(winner->transform().localPosition().x, 0.0f, 0.5f);  // resting on the marker
    Seconds(4);
    EXPECT_TRUE(Game().IsOK());
    EXPECT_TRUE(Game().check->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(winner->transform().localScale().x, 1.0f);
    EXPECT_TRUE(Clickable("btnBonusStart"));
    EXPECT_TRUE(Clickable("btnBonusBack"));
    EXPECT_EQ(Player().Tickets(), 1);  // the game itself credits nothing
}

// A board of its own: three pictures 100 wide and a marker, for the strip's rules.
class BonusStripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
        board =
            engine::ui::CreateElement("Board", canvas->transform(),
                                      engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {600, 200}));
        auto* go = engine::GameObject::Create("Game", &board->transform());
        bonus = go->AddComponent<Bonus>();
        for (int i = 0; i < 3; ++i) {
            engine::Image* picture =
                engine::ui::CreateImage("P" + std::to_string(i), board->transform(),
                                        engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {100, 80}));
            picture->transform().localPosition({-100.0f + 100.0f * i + 30, 5, 0});
            bonus->imgBonus.push_back(picture);
        }
        bonus->check =
            engine::ui::CreateImage("check", board->transform(),
                                    engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {100, 90}));
        bonus->ac2 = engine::AnimationCurve::Constant(0, 1, 1);
        engine::Engine::Get().Tick(1.0 / 60);
    }
    void TearDown() override { engine::Engine::Reset(); }
    void Frames(int n) { engine::Engine::Get().RunFrames(n, 1.0 / 60); }
    engine::RectTransform* board = nullptr;
    Bonus* bonus = nullptr;
};

TEST_F(BonusStripTest, AFlatCurveLeavesTheStripStillAndTheNearestPictureWins) {
    bonus->ac = engine::AnimationCurve::Constant(0, 1, 1);
    bonus->StartBonusGame();
    Frames(11 * 60);  // past any spin length
    ASSERT_FALSE(bonus->check->gameObject().activeSelf());
    // P1 stood at +30, the nearest to the marker; it rests on the marker at double size.
    EXPECT_NEAR(bonus->imgBonus[1]->transform().localPosition().x, 0.0f, 0.01f);
    EXPECT_EQ(bonus->imgBonus[1]->transform().GetSiblingIndex(),
              board->transform().childCount() - 1);
    EXPECT_FLOAT_EQ(bonus->imgBonus[1]->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(bonus->imgBonus[0]->transform().localPosition().x, -70.0f);
    Frames(5 * 60);
    EXPECT_TRUE(bonus->IsOK());
    EXPECT_NEAR(bonus->imgBonus[1]->transform().localPosition().x, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(bonus->imgBonus[1]->transform().localScale().x, 1.0f);
    EXPECT_TRUE(bonus->check->gameObject().activeSelf());
}

TEST_F(BonusStripTest, APictureReachingTheLimitJoinsTheEndOfTheStrip) {
    // Slow: between 1.7 and 3.3 units a frame, so the first picture passes -477 in one frame.
    bonus->ac = engine::AnimationCurve::Constant(0, 1, 1.5f);
    bonus->imgBonus[0]->transform().localPosition({-476, 5, 0});
    bonus->imgBonus[2]->transform().localPosition({130, 9, 0});
    bonus->StartBonusGame();  // the start moves nothing
    EXPECT_FLOAT_EQ(bonus->imgBonus[0]->transform().localPosition().x, -476.0f);
    Frames(1);
    const engine::Vector3 p0 = bonus->imgBonus[0]->transform().localPosition();
    const engine::Vector3 p2 = bonus->imgBonus[2]->transform().localPosition();
    EXPECT_FLOAT_EQ(p0.x, p2.x + 100);  // one picture width after its predecessor, the last
    EXPECT_FLOAT_EQ(p0.y, 5);           // picture 0 keeps its own height
}

TEST_F(BonusStripTest, BackHidesTheBoardOnlyWhenIdle) {
    bonus->ac = engine::AnimationCurve::Constant(0, 1, 1);
    bonus->StartBonusGame();
    bonus->StartBonusGame();  // a second start changes nothing
    bonus->BackBonusGame();
    EXPECT_TRUE(board->gameObject().activeSelf());
    Frames(16 * 60);
    bonus->BackBonusGame();
    EXPECT_FALSE(board->gameObject().activeSelf());
}

}  // namespace
