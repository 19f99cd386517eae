// The bonus ticket game: through the garage's bonus page, and on a small board of its own for
// the strip rules.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/services/PreferenceStore.h"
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

    const int coinsBefore = Player().Coins();
    Click("btnBonusStart");
    // The spin holds its ticket: the counter shows it spent; the wallet gives it up together
    // with the prize when the spin ends.
    EXPECT_EQ(Game().heldTickets(), 1);
    EXPECT_EQ(TextOf("txtPlayerTickets"), "1");
    EXPECT_FALSE(Game().IsOK());
    EXPECT_FALSE(Clickable("btnBonusStart"));
    EXPECT_FALSE(Clickable("btnBonusBack"));  // leaving is blocked while it runs

    // A second start request while it runs neither starts nor costs anything.
    CarsViewPresenter::Instance->BonusStart();
    EXPECT_EQ(Game().heldTickets(), 1);
    EXPECT_EQ(TextOf("txtPlayerTickets"), "1");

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
    // The prize shown is the prize paid, less the ticket the spin cost.
    ASSERT_GE(Game().lastWinner, 0);
    EXPECT_EQ(Game().imgBonus[static_cast<size_t>(Game().lastWinner)], winner);
    const Bonus::Prize prize = Bonus::PrizeOf(Game().lastWinner);
    EXPECT_EQ(Player().Tickets(), 1 + prize.tickets);
    EXPECT_EQ(Player().Coins(), coinsBefore + prize.coins);
    EXPECT_EQ(TextOf("txtPlayerTickets"), std::to_string(1 + prize.tickets));
    EXPECT_EQ(TextOf("txtPlayerCoin"), std::to_string(coinsBefore + prize.coins));
}

// Every prize picture pays what it stands for, in the same save as the ticket it cost, and
// says so: the strip is held still with picture i on the marker.
TEST_F(BonusGameTest, EachPrizePicturePaysItsAmountAndSaysSo) {
    for (int i = 0; i < static_cast<int>(Game().imgBonus.size()); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        Player().AddTickets(1);
        const int coins = Player().Coins(), tickets = Player().Tickets();
        Game().ac = engine::AnimationCurve::Constant(0, 1, 1);
        for (int k = 0; k < static_cast<int>(Game().imgBonus.size()); ++k)
            Game().imgBonus[static_cast<size_t>(k)]->transform().localPosition(
                {k == i ? 0.0f : 320.0f + 20.0f * static_cast<float>(k), 0, 0});
        Click("btnBonusStart");
        std::string said;
        for (int f = 0; f < 16 * 60 && !Game().IsOK(); ++f) {
            Frames(1);
            if (said.empty() && Message().rfind("You Won", 0) == 0)
                said = Message();
        }
        ASSERT_TRUE(Game().IsOK());
        ASSERT_EQ(Game().lastWinner, i);
        const Bonus::Prize prize = Bonus::PrizeOf(i);
        EXPECT_GT(prize.coins + prize.tickets, 0);
        EXPECT_EQ(Player().Coins(), coins + prize.coins);
        EXPECT_EQ(Player().Tickets(), tickets - 1 + prize.tickets);
        EXPECT_EQ(said, Bonus::WinMessage(i));
        // Saved, not only in memory: nothing is left pending by the spin.
        EXPECT_FALSE(engine::PlayerPrefs::store().hasPending());
    }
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
