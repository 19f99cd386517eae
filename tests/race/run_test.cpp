// Scoring, crashes, the clock of timed maps, the police entry and the end of a run, on real
// race scenes.

#include <cmath>

#include "race/RaceFixture.h"
#include "traffic/SpawnTime.h"

namespace racetest {
namespace {

constexpr float kLane = 3.5f;

class RunTest : public RaceTest {
  protected:
    void CruiseAt(float kmh) {
        Car()->MaxSpeed = kmh;
        Car()->speed = kmh / 3.6f;
        Press(Hud().btnThrottleA, true);
    }
    // Steps until the game-over screen has frozen the game (or `limit` frames passed).
    int StepUntilFrozen(int limit = 400) {
        int n = 0;
        while (engine::Time::timeScale() != 0.0f && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(RunTest, ANearMissCountsAtEightyButNotAtSeventyNine) {
    struct Case {
        float kmh;
        int score, coins, miss;
    } cases[] = {{80.0f, 5, 14, 1}, {79.0f, 0, 0, 0}};
    for (const Case& c : cases) {
        LoadRace(0, Map::Type::One);
        NoTraffic();
        FinishCountDown();
        CruiseAt(c.kmh);
        Step(3);
        const float x = Car()->transform().position().x;
        // A parked car in the next lane, level with the player: it leaves the score volume
        // behind the player a moment later.
        PlaceTraffic(x - kLane, 0.0f, 0.0f);
        Step(100);
        EXPECT_FALSE(Mgr().over);
        EXPECT_EQ(Mgr().score, c.score) << c.kmh;
        EXPECT_EQ(Mgr().coins, c.coins) << c.kmh;
        EXPECT_EQ(Mgr().miss, c.miss) << c.kmh;
    }
}

TEST_F(RunTest, AHitFromBehindEndsTheRunOnlyInsideTheFrontZoneAndAboveTenUnitsClosing) {
    // `rearAhead`: where the traffic car's rear end starts, ahead of the player's centre; a
    // negative `frontBehind` puts its front end that far behind the player's centre instead.
    struct Case {
        const char* what;
        float dx, rearAhead, frontBehind, closing;
        bool crash;
    } cases[] = {
        {"rear-end at 20 faster", 0.0f, 8.0f, 0.0f, 20.0f, true},
        {"rear-end at 12 faster", 0.0f, 8.0f, 0.0f, 12.0f, true},
        {"rear-end at 8 faster", 0.0f, 8.0f, 0.0f, 8.0f, false},
        {"side swipe at 20 faster", 1.6f, 0.0f, 0.8f, 20.0f, false},
    };
    for (const Case& c : cases) {
        LoadRace(0, Map::Type::One);
        NoTraffic();
        FinishCountDown();
        CruiseAt(100.0f);
        Step(2);
        const engine::Vector3 p = Car()->transform().position();
        // Closing speeds are of the real motion along the road (the first chase mount moves
        // the car faster than its `speed`).
        CarAI* ai = PlaceTraffic(p.x + c.dx, 0.0f, Car()->roadSpeed - c.closing);
        ASSERT_NE(ai, nullptr);
        const float half = HalfLength(*ai);
        const float ahead = c.frontBehind > 0 ? -c.frontBehind - half : c.rearAhead + half;
        ai->transform().position({p.x + c.dx, p.y, p.z + ahead});
        const int walletBefore = PlayerManager::Instance->Coins();
        Step(c.crash ? 40 : 120);
        EXPECT_EQ(Mgr().over, c.crash) << c.what;
        if (c.crash) {
            EXPECT_FALSE(ai->gameObject().activeSelf()) << "the car hit goes back to the pool";
            EXPECT_TRUE(OverViewPresenter::Instance->UIGameObject->activeSelf());
            EXPECT_EQ(PlayerManager::Instance->Coins(), walletBefore);
        }
    }
}

// A car the player shoved can have a negative `speed` while it really moves forward: at the
// 28 km/h floor with no input, touching it is no crash, since the two real speeds along the road
// differ by less than 10.
TEST_F(RunTest, AShovedCarIsJudgedByHowFastItReallyMoves) {
    LoadRace(0, Map::Type::One);
    NoTraffic();
    FinishCountDown();
    Mgr().SetCameraParent();  // a mount on which the car moves at its speed
    Step(5);
    ASSERT_NEAR(Car()->roadSpeed, 7.77778f, 0.01f);
    const engine::Vector3 p = Car()->transform().position();
    CarAI* ai = PlaceTraffic(p.x, 0.0f, -11.1f);
    ASSERT_NE(ai, nullptr);
    ai->transform().position({p.x, p.y, p.z + HalfLength(*Car()) + HalfLength(*ai) + 0.5f});
    ai->rig->velocity({0, 0, 15.0f});  // pushed: really moving forward at 3.9
    Step(100);
    EXPECT_FALSE(Mgr().over);
}

TEST_F(RunTest, NothingEndsTheRunOnAFreeMap) {
    LoadRace(0, Map::Type::No);
    NoTraffic();
    FinishCountDown();
    CruiseAt(100.0f);
    Step(2);
    PlaceTraffic(Car()->transform().position().x, 8.0f, 0.0f);
    Step(60);
    EXPECT_FALSE(Mgr().over);
}

TEST_F(RunTest, AnEndCalledOnAFreeMapStoresNothingButStillOpensTheGameOverScreen) {
    LoadRace(0, Map::Type::No);
    NoTraffic();
    Mgr().score = 50;
    Mgr().coins = 70;
    const int wallet = PlayerManager::Instance->Coins();
    Mgr().over = true;
    Mgr().CarCollisionOver(nullptr);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet);
    EXPECT_EQ(PlayerManager::Instance->Score0() + PlayerManager::Instance->Score1() +
                  PlayerManager::Instance->Score2(),
              0);
    EXPECT_TRUE(OverViewPresenter::Instance->UIGameObject->activeSelf());
}

TEST_F(RunTest, TheClockRunningOutDuringACrashDoesNotPayTheRunTwice) {
    LoadRace(0, Map::Type::Timer);
    NoTraffic();
    if (auto* gates = engine::FindObjectOfType<SpawnTime>())
        gates->enabled(false);
    FinishCountDown();
    CruiseAt(100.0f);
    Mgr().coins = 42;
    Mgr().time = 1;  // the last second of the clock
    const int wallet = PlayerManager::Instance->Coins();
    PlaceTraffic(Car()->transform().position().x, 8.0f, 0.0f);
    Step(40);
    ASSERT_TRUE(Mgr().over);
    StepUntilFrozen();
    EXPECT_LE(Mgr().time, 0) << "the clock ran out while the crash was being settled";
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + 42);
    EXPECT_TRUE(OverViewPresenter::Instance->imgCrashed->gameObject().activeSelf())
        << "the continue offer, not the time-out results";
}

TEST_F(RunTest, TheClockOfATimedMapShows59AfterOneSecondAndEndsTheRunAtSixty) {
    LoadRace(0, Map::Type::Timer);
    NoTraffic();
    if (auto* gates = engine::FindObjectOfType<SpawnTime>())
        gates->enabled(false);
    // The first frame has run one step already; the clock runs from the set-up on.
    Step(49);
    EXPECT_EQ(Mgr().time, 59);
    EXPECT_EQ(GameInfoViewPresenter::Instance->txtTime->text(), "59");
    const int walletBefore = PlayerManager::Instance->Coins();
    Mgr().coins = 28;
    Mgr().score = 10;
    int steps = 50;
    while (engine::Time::timeScale() != 0.0f && steps < 4000) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 3000) << "time-out on the step at which 60 s have passed";
    EXPECT_EQ(Mgr().time, 0);
    EXPECT_FALSE(Mgr().over);
    EXPECT_TRUE(OverViewPresenter::Instance->imgOver->gameObject().activeSelf());
    EXPECT_FALSE(OverViewPresenter::Instance->imgBroken->gameObject().activeSelf());
    EXPECT_EQ(PlayerManager::Instance->Coins(), walletBefore + 28);
    EXPECT_EQ(PlayerManager::Instance->Score2(), 10);
}

TEST_F(RunTest, InsideATimeGateTheClockGainsOneSecondEveryFifthOfASecond) {
    LoadRace(0, Map::Type::Timer);
    NoTraffic();
    Step(124);  // 2.5 s: half a second into the clock's third second
    ASSERT_EQ(Mgr().time, 58);
    const float fraction = Mgr().timer;
    ASSERT_NEAR(fraction, 0.5f, 1e-3f);
    Mgr().addTime = true;
    Step(50);
    EXPECT_EQ(Mgr().time, 63);
    Mgr().addTime = false;
    EXPECT_NEAR(Mgr().timer, fraction, 1e-3f) << "resumes from the fraction it held";
}

TEST_F(RunTest, ThePoliceJoinsTwentyUnitsBehindOnTheFirstStepAtEighty) {
    LoadRace(0, Map::Type::One);
    NoTraffic();
    FinishCountDown();
    PoliceCar* police = GamePlay::Instance->policeCar;
    ASSERT_NE(police, nullptr);
    Press(Hud().btnThrottleA, true);
    bool joined = false;
    for (int i = 0; i < 2000 && !joined; ++i) {
        const bool fastBefore = Car()->CurrentSpeed() >= 80.0f;
        ASSERT_FALSE(police->gameObject().activeSelf())
            << "not before 80 km/h: step " << i << " at " << Car()->CurrentSpeed();
        Step();
        if (police->gameObject().activeSelf()) {
            joined = true;
            EXPECT_FALSE(fastBefore);
            EXPECT_GE(Car()->CurrentSpeed(), 80.0f);
            const float behind = Car()->transform().position().z - police->transform().position().z;
            EXPECT_NEAR(behind, 20.0f, 1e-3f);
            EXPECT_NEAR(police->transform().position().x,
                        GamePlay::Instance->transform().position().x, 1e-3f);
        }
    }
    EXPECT_TRUE(joined);
}

TEST_F(RunTest, AContinueKeepsScoreCoinsAndTimeAndPaysOnlyNewCoins) {
    LoadRace(0, Map::Type::Timer);
    NoTraffic();
    if (auto* gates = engine::FindObjectOfType<SpawnTime>())
        gates->enabled(false);
    FinishCountDown();
    CruiseAt(100.0f);
    Mgr().score = 40;
    Mgr().coins = 112;
    Mgr().miss = 8;
    const int wallet = PlayerManager::Instance->Coins();
    PlaceTraffic(Car()->transform().position().x, 8.0f, 0.0f);
    Step(40);
    ASSERT_TRUE(Mgr().over);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + 112);
    StepUntilFrozen();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(OverViewPresenter::Instance->imgCrashed->gameObject().activeSelf());
    const int time = Mgr().time;
    const float distance = Mgr().distance;

    // The rewarded advertisement was watched: the game interface continues the run.
    OverViewPresenter::Instance->HidePanel();
    Mgr().CotinueGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Mgr().over);
    EXPECT_EQ(Mgr().score, 40);
    EXPECT_EQ(Mgr().coins, 112);
    EXPECT_EQ(Mgr().miss, 8);
    EXPECT_EQ(Mgr().time, time);
    EXPECT_FLOAT_EQ(Mgr().distance, distance);
    EXPECT_FALSE(Car()->rigi->isKinematic());
    EXPECT_FALSE(Car()->collider->isTrigger());
    EXPECT_EQ(Car()->Body->localPosition(), engine::Vector3::zero());
    EXPECT_TRUE(GameViewPresenter::Instance->UIGameObject->activeSelf());
    Step(50);
    EXPECT_EQ(Mgr().time, time - 1) << "the clock runs on";

    // A second crash pays the coins earned since the first, not the first ones again.
    Mgr().coins += 14;
    PlaceTraffic(Car()->transform().position().x, 8.0f, 0.0f);
    Step(40);
    ASSERT_TRUE(Mgr().over);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + 126);
}

TEST_F(RunTest, ASecondRunAfterACrashStartsFresh) {
    LoadRace(0, Map::Type::Timer);
    NoTraffic();
    FinishCountDown();
    CruiseAt(100.0f);
    Mgr().score = 25;
    Mgr().coins = 70;
    PlaceTraffic(Car()->transform().position().x, 8.0f, 0.0f);
    Step(40);
    ASSERT_TRUE(Mgr().over);
    StepUntilFrozen();

    engine::Engine::Get().LoadSceneNow("Play0");
    Step();
    EXPECT_FALSE(Mgr().over);
    EXPECT_FALSE(Mgr().start);
    EXPECT_EQ(Mgr().score, 0);
    EXPECT_EQ(Mgr().coins, 0);
    EXPECT_EQ(Mgr().miss, 0);
    EXPECT_EQ(Mgr().time, 60);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerManager::Instance->Score2(), 25);
}

}  // namespace
}  // namespace racetest
