// How long redline-sim takes from process start to the end of a race of one step after the
// count-down (loading the profile and content, building the race scene, the count-down's
// steps, saving): an upper bound of its start-up. Runs the redline-sim next to this
// executable, all runs on one data directory made fresh for the benchmark: the first run
// creates the profile (a dozen or more fsyncs), the others open it as a player's start does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path SimPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "redline-sim";
}

void BM_SimStartToEnd(benchmark::State& state) {
    const std::string sim = SimPath().string();
    char pattern[] = "/tmp/redline-sim-start-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::vector<std::string> args = {sim,       "--data-dir", dir,      "--seconds", "0.02",
                                     "--drive", "weave",      "--seed", "1"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, sim.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("redline-sim did not start");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("redline-sim failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimStartToEnd)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
