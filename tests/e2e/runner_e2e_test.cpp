// The script language's own rules, on the real executable: refused lines, the frozen-game
// guard of `wait`, and the window-only screenshot.
#include <gtest/gtest.h>

#include "Flows.h"
#include "support/GameScript.h"

namespace {

struct BadLine {
    const char* line;
    const char* says;
};

TEST(RunnerE2E, MalformedLinesAreRefusedWithTheirLineNumber) {
    const BadLine cases[] = {
        {"clock tomorrow", "clock"},
        {"clock +1w", "clock"},
        {"clock 2026-13-01 00:00:00", "clock"},
        {"seed -1", "seed"},
        {"seed", "missing"},
        {"key Space sideways", "key"},
        {"wait -1", "seconds"},
        {"jump btnPlay", "unknown command"},
    };
    test::GameScript game;
    for (const BadLine& c : cases) {
        const auto r = game.Run(std::string("# first\n\nwait 0.1\n") + c.line + "\n");
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_NE(r.err.find("line 4"), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << ": " << r.err;
        EXPECT_TRUE(r.dumps.empty()) << "refused before the game runs";
    }
}

TEST(RunnerE2E, AGameTimeWaitOnAFrozenGameEndsTheRun) {
    test::GameScript game;
    // The game-over screen freezes game time; nothing but the script could unfreeze it.
    const auto r = game.Run(e2e::ToCrash(2) + "wait 1\ndump\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("frozen"), std::string::npos) << r.err;
    EXPECT_TRUE(r.dumps.empty());
}

TEST(RunnerE2E, ScreenshotsNeedTheWindow) {
    test::GameScript game;
    const auto r = game.Run("wait 0.1\nscreenshot shot.png\ndump\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

}  // namespace
