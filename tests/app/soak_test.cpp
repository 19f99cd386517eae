// The soak: the headless game plays menu -> race -> game over -> menu again and again, and
// the memory it holds after 1,000 loops is the memory it held after the first 50 (within
// 1 MB). It takes about half a minute, so it runs only when REDLINE_LONG_TESTS is set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

// One loop from the garage: the map and mode steps, the race with the throttle held until
// the crash, declining the continue, and back to the menu from the results.
std::string Loops(int n) {
    std::string script = "seed 7\nwait 0.2\nclick btnPlay\nwait 0.2\n";
    for (int i = 0; i < n; ++i)
        script +=
            "click btnNext\nwait 0.2\nclick btnNext\nwait 0.2\nclick btnPlay\nwait 3.5\n"
            "press btnThrottleG\nwaitreal 40\nclick btnCancel\nwaitreal 0.2\n"
            "click btnMenu\nwait 0.5\nrelease btnThrottleG\n";
    return script + "expect-text Title PERFORMANCE\n";
}

// Runs the game on the script; returns its peak resident set in KiB (-1 on failure).
long PeakRssKiB(const std::filesystem::path& dir, const std::string& script) {
    const auto file = dir / "soak.txt";
    std::ofstream(file) << script;
    const std::string bin = std::string(REDLINE_BIN_DIR) + "/redline";
    const std::string data = (dir / "profile").string();
    pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", data.c_str(), "--script",
              file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

TEST(Soak, AThousandMenuRaceLoopsHoldNoMoreMemoryThanFifty) {
    if (!std::getenv("REDLINE_LONG_TESTS"))
        GTEST_SKIP() << "a soak of about half a minute; set REDLINE_LONG_TESTS=1 to run it";
    test::TempDir first{"redline-soak-50"}, last{"redline-soak-1000"};
    const long after50 = PeakRssKiB(first.path(), Loops(50));
    const long after1000 = PeakRssKiB(last.path(), Loops(1000));
    ASSERT_GT(after50, 0);
    ASSERT_GT(after1000, 0);
    std::printf("soak: peak RSS %ld KiB after 50 loops, %ld KiB after 1000 (%+ld KiB)\n", after50,
                after1000, after1000 - after50);
    EXPECT_LT(after1000 - after50, 1024) << "KiB grown over 950 loops";
}

}  // namespace
