// The software renderer's drawing threads follow the CPUs the process may use, not the
// machine's: pinned to two CPUs, the game asks for two.

#include <gtest/gtest.h>

#include <sched.h>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop/Window.h"

namespace {

// Keeps the process's CPU set and LP_NUM_THREADS as they were when the test began.
class RendererThreadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CPU_ZERO(&saved_);
        ASSERT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0);
        if (const char* v = std::getenv("LP_NUM_THREADS"))
            savedEnv_ = v;
        unsetenv("LP_NUM_THREADS");
    }
    void TearDown() override {
        sched_setaffinity(0, sizeof saved_, &saved_);
        if (savedEnv_)
            setenv("LP_NUM_THREADS", savedEnv_->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    // Pins the process to the first `count` CPUs it may use; returns how many it got.
    int PinTo(int count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        int got = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && got < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &some);
                ++got;
            }
        EXPECT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        return got;
    }
    cpu_set_t saved_;
    std::optional<std::string> savedEnv_;
};

TEST_F(RendererThreadsTest, StartsOneThreadMoreThanTheCpusTheProcessMayUse) {
    for (int want : {1, 2}) {
        unsetenv("LP_NUM_THREADS");
        const int got = PinTo(want);
        const std::string expected = std::to_string(got + 1);  // one more than the CPUs
        EXPECT_EQ(engine::desktop::FollowAllowedCpus(), expected);
        ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
        EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), expected);
    }
}

TEST_F(RendererThreadsTest, LeavesASettingOfTheUserAlone) {
    PinTo(1);
    setenv("LP_NUM_THREADS", "5", 1);
    EXPECT_EQ(engine::desktop::FollowAllowedCpus(), "5");
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "5");
}

}  // namespace
