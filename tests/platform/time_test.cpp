// The frame loop's clock: physics steps per frame, time scale, the cap and the time readings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// Runs the engine with explicit frame lengths and checks how many physics steps and frames result
// and what the time readings say. A counting component tallies its FixedUpdate and Update calls
// and keeps the last delta time seen in each. The fixture puts a new counter into a freshly reset
// engine before each test. Time settings live outside the fixture, so a reset also follows each
// test, and a setting has to be made before the frames that should feel it.
struct StepCounter : Component {
    int steps = 0;
    int frames = 0;
    // Starts at -1, which no real delta can be, so a callback that never ran cannot pass for one
    // that read zero.
    float fixedDelta = -1;
    float frameDelta = -1;
    void FixedUpdate() override {
        ++steps;
        fixedDelta = Time::deltaTime();
    }
    void Update() override {
        ++frames;
        frameDelta = Time::deltaTime();
    }
};

class TimeLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    }
    void TearDown() override { Engine::Reset(); }
    StepCounter* counter = nullptr;
};

TEST_F(TimeLoop, StepsPerSecondFollowTheTimeScale) {
    struct Case {
        // One second of frames at scale 1 gives 1 / 0.02 = 50 steps. At scale 2, 30 frames of 1/30
        // s make 2 s of game time and so 100 steps. The counts are compared exactly, so rounding
        // in the accumulated time must not lose or add a step.
        float scale;
        double frameDt;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0f, 1.0 / 60.0, 60, 50},   {0.5f, 1.0 / 60.0, 60, 25},  {0.0f, 1.0 / 60.0, 60, 0},
        {1.0f, 1.0 / 60.0, 600, 500}, {2.0f, 1.0 / 30.0, 30, 100}, {1.0f, 1.0 / 144.0, 144, 50},
    };
    for (const auto& c : cases) {
        // Drops the time left over from the previous case along with its counter, so a new counter
        // has to be made before any frame runs.
        Engine::Reset();
        counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
        Time::timeScale(c.scale);
        Engine::Get().RunFrames(c.frames, c.frameDt);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.scale << " dt " << c.frameDt;
        EXPECT_EQ(counter->frames, c.frames);
    }
}

TEST_F(TimeLoop, DeltaTimeReadsTheFixedStepInsidePhysics) {
    Engine::Get().RunFrames(3, 0.05);
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.05f);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST_F(TimeLoop, ScaledAndRealTimeAdvanceSeparately) {
    Time::timeScale(0.5f);
    Engine::Get().RunFrames(60, 1.0 / 60.0);
    EXPECT_NEAR(Time::time(), 0.5, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    // Fixed time moves in whole steps, here 25 * 0.02 = 0.5. The tolerance is wider because 0.02
    // has no exact float value.
    EXPECT_NEAR(Time::fixedTime(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_EQ(Time::frameCount(), 60);

    Time::timeScale(0.0f);
    Engine::Get().RunFrames(60, 1.0 / 60.0);
    EXPECT_NEAR(Time::time(), 0.5, 1e-9);  // game time frozen
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(counter->frames, 120);  // frames (and Update) go on while paused
}

TEST_F(TimeLoop, ALongFrameIsCappedToMaximumDeltaTime) {
    Engine::Get().Tick(5.0);        // a hitch
    // 0.3333 / 0.02 is about 16.7, and only whole steps run. The cap limits game time but not
    // unscaled time, which still takes the full 5 s.
    EXPECT_EQ(counter->steps, 16);  // 0.3333 s of physics at most
    EXPECT_NEAR(Time::time(), 0.3333, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 5.0, 1e-9);
}

TEST_F(TimeLoop, PausingInsideAStepStopsTheRestOfTheFrame) {
    struct Pauser : Component {
        int steps = 0;
        void FixedUpdate() override {
            // The scale drops to zero during the second of five steps. The other three are
            // discarded, not postponed: the ten frames run later add none.
            if (++steps == 2)
                Time::timeScale(0);
        }
    };
    auto* pauser = GameObject::Create("Pauser")->AddComponent<Pauser>();
    Engine::Get().Tick(0.1);  // would be five steps
    EXPECT_EQ(pauser->steps, 2);
    Engine::Get().RunFrames(10);
    EXPECT_EQ(pauser->steps, 2);
}

TEST_F(TimeLoop, NonsenseSettingsAreClamped) {
    Time::timeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    Time::timeScale(std::nanf(""));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::fixedDeltaTime(0);
    // A step of zero would never use up a frame's time, so the setting has to stay positive.
    EXPECT_GT(Time::fixedDeltaTime(), 0.0f);
    Time::timeScale(1);
    Time::fixedDeltaTime(0.02f);
    Engine::Get().RunFrames(50, 0.02);
    EXPECT_EQ(counter->steps, 50);
}

TEST_F(TimeLoop, ResetRestoresTheDefaults) {
    Time::timeScale(0.25f);
    Time::fixedDeltaTime(0.01f);
    Log::enabled(false);
    Clock::SetNow(DateTime(2020, 1, 1));
    Engine::Get().RunFrames(10);
    // One reset has to undo the log switch and the clock override as well as the time settings, or
    // they would leak into later tests.
    Engine::Reset();
    EXPECT_TRUE(Log::enabled());
    EXPECT_FALSE(Clock::overridden());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0);
}

TEST_F(TimeLoop, SystemsStepAfterEveryFixedUpdateAndUpdateAfterLateUpdate) {
    struct Probe : System {
        std::vector<std::string>* journal;
        void FixedStep(float dt) override { journal->push_back("step " + std::to_string(dt)); }
        void FrameUpdate(float) override { journal->push_back("frame"); }
    };
    struct Hooks : Component {
        std::vector<std::string>* journal = nullptr;
        void FixedUpdate() override { journal->push_back("fixed"); }
        void LateUpdate() override { journal->push_back("late"); }
        void OnGUI() override { journal->push_back("gui"); }
    };
    std::vector<std::string> journal;
    Probe probe;
    probe.journal = &journal;
    Engine::Get().AddSystem(&probe);
    GameObject::Create("H")->AddComponent<Hooks>()->journal = &journal;
    Engine::Get().Tick(0.04);
    // The engine was handed the address of a local, and TearDown's reset runs only after that
    // local is gone, so it has to be taken out here.
    Engine::Get().RemoveSystem(&probe);
    // 0.04 s holds two steps of 0.02. In each, the components' FixedUpdate comes before the
    // system's step; LateUpdate, the system's frame call and OnGUI then follow once.
    std::vector<std::string> expected = {"fixed", "step " + std::to_string(0.02f),
                                         "fixed", "step " + std::to_string(0.02f),
                                         "late",  "frame",
                                         "gui"};
    EXPECT_EQ(journal, expected);
}

}  // namespace
