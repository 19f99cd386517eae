// The player's car on a real race scene: the speed floor, acceleration to top speed, boost,
// and the chase-camera mounts.

#include <cmath>

#include "race/RaceFixture.h"
#include "savedstate/SetManager.h"
#include "screens/PauseViewPresenter.h"

namespace racetest {
namespace {

// The floor in metres per second: 28 km/h / 3.6 = 7.77778. The first test checks the same speed as
// 28 through the manager's currentSpeed.
constexpr float kFloor = 7.77778f;

TEST_F(RaceTest, WithNoInputTheCarRollsAtTheFloorBeforeAndAfterTheCountDown) {
    LoadRace();
    NoTraffic();
    Step(10);
    ASSERT_FALSE(Mgr().start);
    EXPECT_FLOAT_EQ(Car()->speed, kFloor);
    // Pressing the throttle during the count-down does not accelerate the car.
    Press(Hud().btnThrottleA, true);
    Step(20);
    EXPECT_FLOAT_EQ(Car()->speed, kFloor);
    // The throttle is let go before the count-down ends; held any longer, it would accelerate the
    // car and the floor could not be checked after the start.
    Press(Hud().btnThrottleA, false);
    FinishCountDown();
    Step(200);
    EXPECT_FLOAT_EQ(Car()->speed, kFloor);
    EXPECT_NEAR(Mgr().currentSpeed, 28.0f, 0.01f);
}

// One run of the test below: which car to race and the acceleration upgrade it carries.
struct TopSpeedCase {
    int car;
    int accLevel;
};

class TopSpeedTest : public RaceTest, public ::testing::WithParamInterface<TopSpeedCase> {};

TEST_P(TopSpeedTest, FullThrottleReachesTopSpeedInTheTimeTheAccelerationGives) {
    const TopSpeedCase c = GetParam();
    // The upgrade is set before the race loads. The expected time is then worked out from the Acc
    // and MaxSpeed of the car on the road, so the test does not repeat the tables.
    CarManager::Instance->cars[static_cast<size_t>(c.car)].AccLevel(c.accLevel);
    LoadRace(0, Map::Type::No, c.car);
    NoTraffic();
    FinishCountDown();
    const float top = Car()->MaxSpeed;
    // MaxSpeed is in km/h while the floor is in metres per second, hence the division. With a top
    // of 190 and an Acc of 10, this gives (52.78 - 7.78) / 10 = 4.5 s.
    const float expected = (top / 3.6f - kFloor) / Car()->Acc;
    Press(Hud().btnThrottleA, true);
    int steps = 0;
    // The cap of 5000 steps ends the loop for a car that never gets there; the time check below
    // then fails instead of the test hanging.
    while (Car()->CurrentSpeed() < top - 0.01f && steps < 5000) {
        Step();
        ++steps;
    }
    const float seconds = static_cast<float>(steps) * engine::Time::fixedDeltaTime();
    // Time is counted in whole steps of 0.02 s, so the tolerance is just over one step.
    EXPECT_NEAR(seconds, expected, 0.021f) << "car " << c.car;
    Step(100);
    // The factor is the rounded 0.27778, not 1 / 3.6. At a top of 200 that is 55.5560 against
    // 55.5556, a gap the tolerance of 1e-4 can tell apart.
    EXPECT_NEAR(Car()->speed, top * 0.27778f, 1e-4f) << "stays at top speed";
}

INSTANTIATE_TEST_SUITE_P(Cars, TopSpeedTest,
                         ::testing::Values(TopSpeedCase{0, 0}, TopSpeedCase{5, 3},
                                           TopSpeedCase{3, 1}));

TEST_F(RaceTest, BoostAddsTwentyToTopSpeedUntilTheTankRunsDry) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    const float top = Car()->MaxSpeed;
    Press(Hud().btnThrottleA, true);
    // Twenty seconds of throttle bring the car to its plain top speed first, so whatever it gains
    // later comes from the boost alone.
    Step(1000);
    ASSERT_NEAR(Car()->CurrentSpeed(), top, 0.01f);
    const float tank = Car()->Fuel;
    ASSERT_GT(tank, 0.5f);

    Press(Hud().btnFull, true);
    EXPECT_TRUE(Car()->useFull);
    EXPECT_TRUE(Car()->flame->activeSelf());
    float fastest = 0;
    int steps = 0;
    float beforeDry = 0;
    while (Car()->useFull && steps < 1000) {
        // Read before the step, because the step that finds the tank empty also pulls the speed
        // down. After the loop this holds the last speed reached under boost.
        beforeDry = Car()->CurrentSpeed();
        Step();
        ++steps;
        fastest = std::max(fastest, Car()->CurrentSpeed());
    }
    EXPECT_NEAR(fastest, top + 20, 0.05f);
    EXPECT_NEAR(beforeDry, top + 20, 0.05f);
    // The vehicle and the controller each burn one unit a second: 2 units per second held.
    EXPECT_NEAR(static_cast<float>(steps) * 0.02f, tank / 2.0f, 0.05f);
    EXPECT_NEAR(Car()->CurrentSpeed(), top, 0.01f) << "the clamp pulls the speed down at once";
    EXPECT_NEAR(Car()->MaxSpeed, top, 1e-4f);
    EXPECT_FALSE(Car()->flame->activeSelf());
    // Releasing the empty boost takes nothing more away.
    Press(Hud().btnFull, false);
    EXPECT_NEAR(Car()->MaxSpeed, top, 1e-4f);
}

// The controller's own drain can empty the tank after the vehicle's step: a boost let go in the
// step that follows gave its bonus and must still take it back, every time.
TEST_F(RaceTest, ABoostLetGoRightAfterTheControllerEmptiedTheTankTakesItsBonusBack) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    const float top = Car()->MaxSpeed;
    Press(Hud().btnThrottleA, true);
    // The top speed is read once, before the rounds, so an error adds up: a bonus left behind each
    // time would put MaxSpeed 60 too high after three rounds.
    for (int round = 0; round < 3; ++round) {
        Car()->Fuel = 0.03f;  // the vehicle leaves 0.01, the controller's drain empties it
        Press(Hud().btnFull, true);
        ASSERT_NEAR(Car()->MaxSpeed, top + 20, 1e-4f);
        // Exactly one step: the tank is now empty but useFull is still set. A second step would
        // let the vehicle end the boost itself, and the release would no longer meet this state.
        Step(1);
        ASSERT_LE(Car()->Fuel, 0.0f);
        ASSERT_TRUE(Car()->useFull) << "the vehicle has not seen the empty tank yet";
        Press(Hud().btnFull, false);
        EXPECT_NEAR(Car()->MaxSpeed, top, 1e-4f) << "round " << round;
        // A further second shows that the vehicle does not take the bonus away a second time when
        // it does see the empty tank, and gives the speed time to come down.
        Step(50);
        EXPECT_NEAR(Car()->MaxSpeed, top, 1e-4f) << "round " << round;
        EXPECT_LE(Car()->CurrentSpeed(), top + 0.01f) << "round " << round;
    }
}

// Pressed twice without a release, the bonus is still given once.
TEST_F(RaceTest, TheBoostBonusNeverStacks) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    const float top = Car()->MaxSpeed;
    // Calls the manager directly to get two presses in a row. The second release matters as much:
    // taking 20 off twice would leave the car below its own top speed.
    GameMgr::Instance->CarFull(true);
    GameMgr::Instance->CarFull(true);
    EXPECT_NEAR(Car()->MaxSpeed, top + 20, 1e-4f);
    GameMgr::Instance->CarFull(false);
    GameMgr::Instance->CarFull(false);
    EXPECT_NEAR(Car()->MaxSpeed, top, 1e-4f);
}

TEST_F(RaceTest, BoostWithAnEmptyTankDoesNothing) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    Car()->Fuel = 0;
    const float top = Car()->MaxSpeed;
    // No step is run after the press, so the empty tank has to be noticed in the press itself and
    // not in a later update.
    Press(Hud().btnFull, true);
    EXPECT_FALSE(Car()->useFull);
    EXPECT_FALSE(Car()->flame->activeSelf());
    EXPECT_FLOAT_EQ(Car()->MaxSpeed, top);
    Press(Hud().btnFull, false);
    EXPECT_FLOAT_EQ(Car()->MaxSpeed, top);
}

TEST_F(RaceTest, CameraButtonFourTimesReturnsToTheFirstMount) {
    LoadRace();
    NoTraffic();
    Step(5);
    const int first = Mgr().currentCameraParentIndex;
    engine::Transform* firstMount = Mgr().tran.get();
    ASSERT_EQ(Car()->cameraContnier->parent(), firstMount);
    int seen[4] = {};
    for (int i = 0; i < 4; ++i) {
        Hud().OnBtnCameraClick();
        // The index is read right after the click, while the parent is checked only after 30
        // steps. From mount 0 the four presses give 1, 2, 3 and 0.
        seen[i] = Mgr().currentCameraParentIndex;
        Step(30);
        EXPECT_EQ(Car()->cameraContnier->parent(), Mgr().tran.get()) << "press " << i;
    }
    EXPECT_EQ(seen[0], (first + 1) % 4);
    EXPECT_EQ(seen[3], first);
    EXPECT_EQ(Mgr().tran.get(), firstMount);
    // The position is local to the mount, so a length near zero means the camera has arrived there
    // and is not merely parented to it.
    EXPECT_LT(Car()->cameraContnier->localPosition().magnitude(), 0.05f) << "glided onto it";
}

TEST_F(RaceTest, TheCockpitMountKeepsThePreviousBodyLean) {
    LoadRace();
    NoTraffic();
    // Mount 2 goes first because its lean of 5 differs from the 3 of mount 0. Mount 3 sets no lean
    // of its own, so all three values must come through it unchanged; mount 0 then writes new
    // ones.
    Mgr().SetCameraParent(2);
    EXPECT_FLOAT_EQ(Car()->bodyRotationY, 5);
    Mgr().SetCameraParent(3);
    EXPECT_FLOAT_EQ(Car()->bodyRotationY, 5);
    EXPECT_FLOAT_EQ(Car()->bodyRotationX, 2);
    EXPECT_FLOAT_EQ(Car()->bodyRotationZ, 4);
    Mgr().SetCameraParent(0);
    EXPECT_FLOAT_EQ(Car()->bodyRotationY, 3);
    EXPECT_FLOAT_EQ(Car()->bodyRotationZ, 1.5f);
}

TEST_F(RaceTest, SteeringFullyLeftOnTheFirstMountMovesFasterThanFullyRight) {
    LoadRace(0, Map::Type::No);
    NoTraffic();
    FinishCountDown();
    ASSERT_EQ(Mgr().currentCameraParentIndex, 0);
    const float dt = engine::Time::fixedDeltaTime();
    // The factor is the distance along z in one move divided by dt times speed. At 10 m/s and a dt
    // of 0.02, straight ahead covers about 0.314, full left 0.371 and full right 0.258.
    struct Case {
        float steer;
        float factor;
    } cases[] = {{-1, 1.854f}, {1, 1.288f}, {0, 1.5708f}};
    for (const Case& c : cases) {
        const float z0 = Car()->transform().position().z;
        const float v = Car()->speed;
        // Move is called by hand with no step around it, so one call accounts for the whole
        // distance. The division uses the speed as it stands after the call.
        Car()->Move(c.steer, 0, 0);
        const float dz = Car()->transform().position().z - z0;
        EXPECT_NEAR(dz / (dt * Car()->speed), c.factor, 0.01f) << c.steer << " from " << v;
    }
}

TEST_F(RaceTest, TheMotorbikeAlwaysStartsOnTheFirstMountAndLeansHarder) {
    // The saved mount stays at 2 for both loads. The motorbike has to ignore it, and the car
    // loaded afterwards has to find it still there.
    SetManager::Instance->CameraType(2);
    LoadRace(0, Map::Type::One, 10);
    ASSERT_TRUE(Car()->isMoto);
    EXPECT_EQ(Mgr().currentCameraParentIndex, 0);
    EXPECT_FLOAT_EQ(Car()->bodyRotationZ, -15.0f);
    EXPECT_EQ(Car()->Xspeed, 40);
    EXPECT_EQ(Car()->wheelMesh.size(), 2u);
    LoadRace(0, Map::Type::One, 4);
    EXPECT_FALSE(Car()->isMoto);
    EXPECT_EQ(Mgr().currentCameraParentIndex, 2) << "a car starts on the saved mount";
}

TEST_F(RaceTest, ABarrierSlowsTheCarAndKeepsItOnTheRoad) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    Press(Hud().btnThrottleA, true);
    Step(400);
    const float cruising = Car()->speed;
    PauseViewPresenter::Instance->SetButtonController();
    Press(Hud().btnSteerLeft, true);
    float lowest = 0;
    bool slowed = false;
    for (int i = 0; i < 250; ++i) {
        Step();
        // Both results are gathered at every step. The lowest x catches a brief crossing that the
        // final position would hide, and the slowed flag stays set even if the held throttle wins
        // the speed back.
        lowest = std::min(lowest, Car()->transform().position().x);
        slowed = slowed || Car()->speed < cruising - 1.0f;
    }
    // The barrier's inner face is at x = -7; the car (1.8 wide) may touch it, never cross it.
    EXPECT_GT(lowest, -7.0f - 0.5f);
    EXPECT_LT(lowest, -6.0f) << "it did reach the barrier";
    EXPECT_TRUE(slowed) << "scraping costs speed";
}

}  // namespace
}  // namespace racetest
