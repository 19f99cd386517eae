// Tasks across frames: where they resume, real versus game time, and how they stop.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// Length of one tick in seconds; the frame counts in the tests below are worked out from it.
constexpr double kFrame = 1.0 / 60.0;

// Notes the per-frame hooks, so that a task writing to the same journal shows where in the frame
// it resumes.
struct Host : Component {
    std::vector<std::string> journal;
    void Update() override { journal.push_back("update"); }
    void LateUpdate() override { journal.push_back("late"); }
    void OnGUI() override { journal.push_back("gui"); }
};

class Tasks : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { Engine::Reset(); }
    Host* host = nullptr;
};

Task Sequence(Host* h) {
    h->journal.push_back("begin");
    co_await NextFrame();
    h->journal.push_back("next");
    co_await WaitForEndOfFrame();
    h->journal.push_back("end");
}

TEST_F(Tasks, RunsAtOnceThenResumesAfterUpdateAndAtTheEndOfTheFrame) {
    host->StartCoroutine(Sequence(host));
    // StartCoroutine runs the body up to its first co_await before it returns.
    EXPECT_EQ(host->journal, std::vector<std::string>{"begin"});
    Engine::Get().Tick(kFrame);
    // One Tick covers the whole list: NextFrame resumes between Update and LateUpdate, and
    // WaitForEndOfFrame after OnGUI.
    std::vector<std::string> expected = {"begin", "update", "next", "late", "gui", "end"};
    EXPECT_EQ(host->journal, expected);
}

Task WaitReal(float seconds, bool* done) {
    co_await WaitForSecondsRealtime(seconds);
    *done = true;
}
Task WaitGame(float seconds, bool* done) {
    co_await WaitForSeconds(seconds);
    *done = true;
}

TEST_F(Tasks, RealTimeWaitsGoOnWhilePausedGameTimeWaitsDoNot) {
    bool realDone = false, gameDone = false;
    // Stops game time while the ticks go on advancing real time.
    Time::timeScale(0);
    host->StartCoroutine(WaitReal(1.5f, &realDone));
    host->StartCoroutine(WaitGame(1.0f, &gameDone));
    Engine::Get().RunFrames(89, kFrame);
    EXPECT_FALSE(realDone);
    Engine::Get().Tick(kFrame);  // 90 frames = 1.5 s
    EXPECT_TRUE(realDone);
    // Ten more real seconds pass, yet game time has not moved, so the one-second wait has not even
    // begun to run down.
    Engine::Get().RunFrames(600, kFrame);
    EXPECT_FALSE(gameDone);
    Time::timeScale(1);
    // 59 frames are just short of one second of game time; the 60th completes it.
    Engine::Get().RunFrames(59, kFrame);
    EXPECT_FALSE(gameDone);
    Engine::Get().Tick(kFrame);
    EXPECT_TRUE(gameDone);
}

// Counts once on starting and once per frame after that, so n frames give n + 1.
Task Counting(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST_F(Tasks, StopOneOrAll) {
    int a = 0, b = 0;
    TaskHandle ha = host->StartCoroutine(Counting(&a));
    host->StartCoroutine(Counting(&b));
    // Both reach 1 + 2 = 3 here. Only b goes on for two more frames, to 5, and then stays there.
    Engine::Get().RunFrames(2, kFrame);
    host->StopCoroutine(ha);
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_EQ(b, 5);
}

// Sets a flag when it is destroyed. As a local of a task it shows when the task's frame is freed,
// even if the task never reaches its end.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};
Task Guarded(bool* destroyed, int* count) {
    Guard g{destroyed};
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST_F(Tasks, DieWithTheirObjectWhenDeactivatedOrDestroyed) {
    // Deactivation goes first, because destroying the object leaves no host for another pass.
    for (bool destroy : {false, true}) {
        bool frameFreed = false;
        int count = 0;
        host->StartCoroutine(Guarded(&frameFreed, &count));
        Engine::Get().Tick(kFrame);
        if (destroy)
            Destroy(&host->gameObject());
        else
            host->gameObject().SetActive(false);
        Engine::Get().RunFrames(3, kFrame);
        EXPECT_TRUE(frameFreed) << destroy;
        // One count at the start and one in the single tick; the three later frames must add
        // nothing.
        EXPECT_EQ(count, 2) << destroy;
        // Makes the host usable for the next pass. The stopped task must not come back with it,
        // since its pointers refer to locals of this pass.
        if (!destroy)
            host->gameObject().SetActive(true);
    }
}

TEST_F(Tasks, KeepRunningWhileOnlyTheComponentIsDisabled) {
    int count = 0;
    host->StartCoroutine(Counting(&count));
    // Disabling the component, unlike deactivating its object, leaves the task running: 1 + 3 = 4.
    host->enabled(false);
    Engine::Get().RunFrames(3, kFrame);
    EXPECT_EQ(count, 4);
}

TEST_F(Tasks, WaitUntilChecksEachFrame) {
    bool flag = false, done = false;
    // The lambda captures nothing and takes pointers as parameters, because parameters are copied
    // into the task's frame while captures would stay in the lambda object.
    auto task = [](bool* f, bool* d) -> Task {
        co_await WaitUntil([f] { return *f; });
        *d = true;
    };
    host->StartCoroutine(task(&flag, &done));
    Engine::Get().RunFrames(5, kFrame);
    EXPECT_FALSE(done);
    flag = true;
    Engine::Get().Tick(kFrame);
    EXPECT_TRUE(done);
}

// Takes a pointer to the handle, since the handle is assigned only after StartCoroutine has
// returned, when the first part of the body has already run.
Task SelfStopping(Host* h, TaskHandle* self, int* count) {
    ++*count;
    co_await NextFrame();
    ++*count;
    // The call returns into this body, which runs on to the next co_await and is never resumed, so
    // the count ends at 2.
    h->StopCoroutine(*self);  // stopping itself while it runs
    co_await NextFrame();
    ++*count;
}

TEST_F(Tasks, ATaskCanStopItselfAndDeactivateItsObject) {
    TaskHandle handle;
    int count = 0;
    handle = host->StartCoroutine(SelfStopping(host, &handle, &count));
    Engine::Get().RunFrames(3, kFrame);
    EXPECT_EQ(count, 2);

    auto deactivating = [](Host* h, int* c) -> Task {
        co_await NextFrame();
        ++*c;
        // Deactivating its own object ends the task in the same way: the count stays at 1.
        h->gameObject().SetActive(false);
        co_await NextFrame();
        ++*c;
    };
    count = 0;
    host->StartCoroutine(deactivating(host, &count));
    Engine::Get().RunFrames(3, kFrame);
    EXPECT_EQ(count, 1);
}

TEST_F(Tasks, RefusedOnAnInactiveObject) {
    host->gameObject().SetActive(false);
    int count = 0;
    Log::Capture capture;
    // The returned handle is empty and the body never starts, not even up to its first co_await.
    EXPECT_FALSE(host->StartCoroutine(Counting(&count)));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(capture.Contains("inactive", Log::Level::Warning));
}

}  // namespace

namespace {

// The guard reports when this sub-task's frame is freed.
Task Inner(std::vector<std::string>* log, bool* freed) {
    Guard g{freed};
    log->push_back("inner begin");
    co_await WaitForSeconds(0.5f);
    log->push_back("inner end");
}

Task Outer(std::vector<std::string>* log, bool* freed) {
    log->push_back("outer begin");
    // Starts the sub-task at once and suspends this task until it has finished.
    co_await Inner(log, freed);
    log->push_back("outer after inner");
    co_await NextFrame();
    log->push_back("outer end");
}

TEST_F(Tasks, AwaitingASubTaskContinuesWhenItFinishes) {
    std::vector<std::string> log;
    bool freed = false;
    host->StartCoroutine(Outer(&log, &freed));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    // 29 frames are just short of the half second, so the log still holds the two opening entries.
    Engine::Get().RunFrames(29, kFrame);
    EXPECT_EQ(log.size(), 2u);
    Engine::Get().Tick(kFrame);  // 0.5 s
    // The outer task goes on in the same tick in which the inner one ends, and by then the inner
    // frame is already freed.
    EXPECT_EQ(log.back(), "outer after inner");
    EXPECT_TRUE(freed);
    Engine::Get().Tick(kFrame);
    EXPECT_EQ(log.back(), "outer end");
}

TEST_F(Tasks, StoppingTheOuterTaskFreesTheSubTask) {
    std::vector<std::string> log;
    bool freed = false;
    TaskHandle h = host->StartCoroutine(Outer(&log, &freed));
    Engine::Get().RunFrames(3, kFrame);
    host->StopCoroutine(h);
    // The suspended inner task is owned by the outer one and goes with it, without waiting for its
    // timer.
    EXPECT_TRUE(freed);
    // Runs well past the half second to show that the stopped wait resumes nothing.
    Engine::Get().RunFrames(60, kFrame);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace

namespace {

Task WaitOnShared(std::shared_ptr<bool> flag, bool* done) {
    // The parameter, this lambda and any copy the wait keeps each hold a share of the flag, so the
    // use count shows whether all of them are released.
    auto ready = [flag] { return *flag; };
    co_await WaitUntil(ready);
    *done = true;
}

TEST_F(Tasks, PredicateCapturesAreReleasedExactlyOnce) {
    auto flag = std::make_shared<bool>(false);
    bool done = false;
    host->StartCoroutine(WaitOnShared(flag, &done));
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_GT(flag.use_count(), 1);
    *flag = true;
    Engine::Get().Tick(kFrame);
    EXPECT_TRUE(done);
    // Exactly 1 is the test's own share: a higher count would mean a leaked copy, a lower one a
    // copy released twice.
    EXPECT_EQ(flag.use_count(), 1);  // the finished task let go of every copy

    host->StartCoroutine(WaitOnShared(flag, &done));
    *flag = false;
    // Here the task is ended by stopping it, with no tick after its start, and the count must fall
    // back to 1 on this path too.
    host->StopAllCoroutines();
    EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
