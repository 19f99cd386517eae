// redline-balance: many headless races for the game's designers. Sweeps cars x upgrade levels x
// maps x modes x driving styles x seeds, each race a redline-sim child process on a throw-away
// data directory (the race code keeps its state in process-wide singletons, and the player's
// profile is never touched), as many at once as the CPUs the process may use. Writes
// results.csv and report.html into the output folder; `merge` combines shards.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "redline-balance/Sweep.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A signal handler may do very little, so it only sets this flag, and main's loop does the killing
// and cleaning up. The type is one that can be written from a handler without tearing.
volatile sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

void PrintUsage() {
    std::cout << "usage: redline-balance --out DIR [--races N] [--seconds T] [--cars LIST]\n"
                 "                       [--levels LIST] [--maps LIST] [--modes LIST]\n"
                 "                       [--styles LIST] [--shard K/N] [--jobs J]\n"
                 "       redline-balance merge DIR1 DIR2 ... --out DIR\n"
                 "  --races N     races (seeds 1..N) for every combination (default 1)\n"
                 "  --seconds T   game seconds per race (default 60)\n"
                 "  --cars 0,3,5  cars 0..10 (default all); --levels 0..3, the level of all four\n"
                 "                upgrades (default all); --maps 0..2 (default all)\n"
                 "  --modes       One,Two,Timer,No (default all); --styles weave,cautious\n"
                 "  --shard K/N   run part K of N of the sweep (1 <= K <= N)\n"
                 "  --jobs J      races at once (default: the CPUs this process may use)\n";
}

// The first character must be a digit, which rules out the minus sign from_chars would accept. out
// can hold a value outside lo..hi when the result is false, so callers must not use it then.
bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// "0,3,5" gives three entries, while "0,,3" fails on its empty item and an empty string fails
// because nothing was added. Duplicates are kept and become separate races with their own indexes.
// out is cleared first, so a given list replaces the default instead of extending it.
bool IntList(const std::string& s, int hi, std::vector<int>& out) {
    out.clear();
    for (const std::string& item : SplitList(s)) {
        long long v = 0;
        if (!Whole(item, 0, hi, v))
            return false;
        out.push_back(static_cast<int>(v));
    }
    return !out.empty();
}

// Same contract as IntList, with the accepted values listed by the caller; the match is exact,
// including case.
bool NameList(const std::string& s, const std::vector<std::string>& allowed,
              std::vector<std::string>& out) {
    out.clear();
    for (const std::string& item : SplitList(s)) {
        if (std::find(allowed.begin(), allowed.end(), item) == allowed.end())
            return false;
        out.push_back(item);
    }
    return !out.empty();
}

// The affinity mask counts just the CPUs this process may run on, which can be fewer than the
// machine has. hardware_concurrency may return 0 when it does not know, hence the floor of 1.
int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The simulator is expected next to this executable, whatever the current directory is. If the
// link cannot be read, self is empty and the result is the bare relative name, which main then
// checks with access.
std::string SimPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "redline-sim").string();
}

struct Running {
    balance::PlannedRace race;
    fs::path dir;
};

// Starts one race without waiting for it and returns its pid, or -1 if it could not be started.
// The child's output goes to out.json and err.txt in dir, where main looks for the result once the
// child has ended.
pid_t Launch(const std::string& sim, const balance::PlannedRace& r, double seconds,
             const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir / "data", ec);
    // One level applies to all four upgrades, so level 2 is passed as "2,2,2,2".
    std::vector<std::string> args = {"redline-sim",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--car",
                                     std::to_string(r.car),
                                     "--levels",
                                     std::to_string(r.level) + "," + std::to_string(r.level) + "," +
                                         std::to_string(r.level) + "," + std::to_string(r.level),
                                     "--map",
                                     std::to_string(r.map),
                                     "--mode",
                                     r.mode,
                                     "--drive",
                                     r.style,
                                     "--seed",
                                     std::to_string(r.seed),
                                     "--seconds",
                                     std::to_string(seconds)};
    // argv points into the strings of args, so args must not change or go away before posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir / "out.json").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Its own process group: Ctrl-C reaches this process only, which then ends the races.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    // posix_spawn returns an error number and leaves pid unspecified on failure, so pid is set
    // back to -1 for the caller's test.
    pid_t pid = -1;
    if (posix_spawn(&pid, sim.c_str(), &actions, &attr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// With 30 of 120 races done after 15 s, the rate is 2 races/s, 45 s are left and 30 * 30 / 120
// gives 7 filled cells. Multiplying before dividing matters, as done / total in integers would be
// 0 until the end. An empty shard has total 0 and shows a full bar.
void Progress(size_t done, size_t total, double elapsed) {
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    constexpr int kWidth = 30;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    // The carriage return redraws the same line, and the trailing spaces cover the remains of a
    // slightly longer one.
    std::fprintf(stderr, "\r[%s%s] %zu/%zu races  %.1f races/s  %.0f s left   ",
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total, rate,
                 left);
    std::fflush(stderr);
}

// Returns the exit status. WriteResults sorts its own copy, so WriteReport sees the rows in the
// caller's order: by index from Merge, by time of completion from main.
int Finish(const std::string& out, const std::string& sweep, std::vector<balance::Row> rows) {
    std::string error;
    if (!balance::WriteResults(out, sweep, rows, error) ||
        !balance::WriteReport(out, rows, error)) {
        std::cerr << "redline-balance: " << error << "\n";
        return 1;
    }
    return 0;
}

// Nothing is written until every folder has been read and agrees with the others, so a refused
// merge leaves the output folder alone.
int Merge(const std::vector<std::string>& dirs, const std::string& out) {
    std::string sweep;
    std::map<long long, balance::Row> rows;
    for (const std::string& dir : dirs) {
        std::string desc, error;
        std::vector<balance::Row> part;
        if (!balance::ReadResults(dir, desc, part, error)) {
            std::cerr << "redline-balance: " << error << "\n";
            return 1;
        }
        // Before the first folder sweep is empty and there is nothing to compare with. Indexes
        // mean the same race only within one sweep, so a different description ends the merge.
        if (!sweep.empty() && desc != sweep) {
            std::cerr << "redline-balance: " << dir << " holds a different sweep\n";
            return 1;
        }
        sweep = desc;
        // emplace keeps the row already there, so parts may overlap as long as the shared races
        // agree. They are compared as CSV text, the form in which they were stored.
        for (const balance::Row& r : part)
            if (!rows.emplace(r.race.index, r).second &&
                balance::ToCsv(rows[r.race.index]) != balance::ToCsv(r)) {
                std::cerr << "redline-balance: race " << r.race.index
                          << " differs between the parts\n";
                return 1;
            }
    }
    // The map iterates by key, which puts the rows back in sweep order whatever order the folders
    // were given in.
    std::vector<balance::Row> all;
    for (auto& [index, r] : rows)
        all.push_back(r);
    return Finish(out, sweep, all);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, error;
    if (!args.empty() && args[0] == "merge") {
        std::vector<std::string> dirs;
        for (size_t i = 1; i < args.size(); ++i) {
            // As the last word, --out has no value and falls through to the next branch, which
            // refuses it like any other option.
            if (args[i] == "--out" && i + 1 < args.size())
                out = args[++i];
            else if (!args[i].empty() && args[i][0] == '-') {
                std::cerr << "redline-balance: merge takes folders and --out DIR\n";
                return 2;
            } else
                dirs.push_back(args[i]);
        }
        if (out.empty() || dirs.empty()) {
            std::cerr << "redline-balance: merge needs folders and --out DIR\n";
            PrintUsage();
            return 2;
        }
        return Merge(dirs, out);
    }

    // The defaults give 11 * 4 * 3 * 4 * 2 = 1056 races for each seed.
    balance::SweepPlan plan;
    plan.cars = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    plan.levels = {0, 1, 2, 3};
    plan.maps = {0, 1, 2};
    plan.modes = {"One", "Two", "Timer", "No"};
    plan.styles = {"weave", "cautious"};
    long long shardK = 1, shardN = 1, jobs = UsableCpus();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        }
        // Apart from help, each option takes a value, so a last word standing alone is an error
        // whether or not it is known.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + a;
            break;
        }
        const std::string& v = args[++i];
        // The branches below set ok to false for a bad value; the shared check after them builds
        // the message. The comma expression for --races stores the count only once Whole has
        // accepted it.
        long long n = 0;
        bool ok = true;
        if (a == "--out")
            out = v;
        else if (a == "--races")
            ok = Whole(v, 1, 100000, n) && (plan.races = static_cast<int>(n), true);
        else if (a == "--seconds") {
            // The range test also turns away the "inf" and "nan" that from_chars accepts, since
            // nan fails every comparison.
            double s = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            ok = ec == std::errc() && p == v.data() + v.size() && s > 0 && s <= 100000;
            plan.seconds = s;
        } else if (a == "--cars")
            ok = IntList(v, 10, plan.cars);
        else if (a == "--levels")
            ok = IntList(v, 3, plan.levels);
        else if (a == "--maps")
            ok = IntList(v, 2, plan.maps);
        else if (a == "--modes")
            ok = NameList(v, {"One", "Two", "Timer", "No"}, plan.modes);
        else if (a == "--styles")
            ok = NameList(v, {"weave", "cautious"}, plan.styles);
        else if (a == "--jobs")
            ok = Whole(v, 1, 1024, jobs);
        else if (a == "--shard") {
            // N is parsed first because it is the upper limit for K: "3/8" gives shardN 8 and then
            // shardK 3, while "9/8" is refused.
            const size_t slash = v.find('/');
            ok = slash != std::string::npos && Whole(v.substr(slash + 1), 1, 1000000, shardN) &&
                 Whole(v.substr(0, slash), 1, shardN, shardK);
        } else {
            error = "unknown option " + a;
            break;
        }
        if (!ok) {
            error = a + " does not take \"" + v + "\"";
            break;
        }
    }
    if (error.empty() && out.empty())
        error = "--out DIR is needed";
    if (!error.empty()) {
        std::cerr << "redline-balance: " << error << "\n";
        PrintUsage();
        return 2;
    }

    // Indexes are given out over the whole plan before the shard is picked, so a race has the same
    // number in every shard layout. Part 2 of 3 takes indexes 1, 4, 7 and so on, and each index
    // falls into exactly one part.
    std::vector<balance::PlannedRace> races;
    for (const balance::PlannedRace& r : balance::Enumerate(plan))
        if (r.index % shardN == shardK - 1)
            races.push_back(r);
    const std::string sim = SimPath();
    if (access(sim.c_str(), X_OK) != 0) {
        std::cerr << "redline-balance: cannot find " << sim << "\n";
        return 1;
    }
    std::error_code ec;
    const fs::path work = fs::path(out) / ".races";
    fs::create_directories(work, ec);

    // Installed before the first launch, so that an interrupt ends the loop in order instead of
    // leaving races running.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // The bar is drawn only on a terminal; redirected output gets just the messages.
    const bool tty = isatty(2) != 0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Keyed by pid, so that the child waitpid reports leads back to its race and folder.
    std::map<pid_t, Running> running;
    std::vector<balance::Row> rows;
    size_t next = 0, done = 0, failed = 0;
    // A start value of -1 makes the first pass draw at once, since the elapsed time minus -1 is
    // already above 0.2.
    double lastDraw = -1;
    // After a stop no race is started, but the loop goes on until running is empty, so the killed
    // children are reaped and their folders removed.
    while ((next < races.size() && !gStop) || !running.empty()) {
        // Fills all free slots in one pass and checks gStop before each launch.
        while (!gStop && next < races.size() && static_cast<long long>(running.size()) < jobs) {
            const balance::PlannedRace& r = races[next++];
            const fs::path dir = work / std::to_string(r.index);
            const pid_t pid = Launch(sim, r, plan.seconds, dir);
            if (pid < 0) {
                std::cerr << "redline-balance: cannot start " << sim << "\n";
                gStop = 1;
                break;
            }
            running[pid] = Running{r, dir};
        }
        // This repeats on each pass until all are reaped. A pid stays in running until waitpid has
        // returned it, so its number cannot have passed to another process.
        if (gStop)
            for (auto& [pid, run] : running)
                kill(pid, SIGKILL);  // an unfinished race is dropped, not reported
        int status = 0;
        // WNOHANG keeps the loop free to start races, notice a stop and redraw. The result is 0
        // while the children are still running.
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0 && running.count(pid)) {
            // Copied because the erase on the next line destroys the map's entry.
            Running run = running[pid];
            running.erase(pid);
            bool keep = false;
            if (!gStop) {
                std::ifstream in(run.dir / "out.json");
                std::string json;
                std::getline(in, json);
                balance::Row row;
                // The race's identity comes from the plan; the simulator's output supplies only
                // the figures.
                row.race = run.race;
                // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first.
                // A clean exit with unreadable output counts as a failure too.
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    balance::FromSimJson(json, row)) {
                    rows.push_back(row);
                    ++done;
                } else {
                    ++failed;
                    keep = true;
                    std::cerr << (tty ? "\n" : "") << "redline-balance: race " << run.race.index
                              << " failed; kept in " << run.dir.string() << "\n";
                }
            }
            // A failed race keeps its folder, with out.json and err.txt, for inspection.
            if (!keep)
                fs::remove_all(run.dir, ec);
        } else if (pid <= 0) {
            // Sleeps only when no child was collected. After a finished race the loop continues at
            // once, so its slot is refilled without delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (tty && elapsed() - lastDraw > 0.2) {
            lastDraw = elapsed();
            Progress(done + failed, races.size(), lastDraw);
        }
    }
    if (tty) {
        Progress(done + failed, races.size(), elapsed());
        std::fprintf(stderr, "\n");
    }
    // One failure keeps the work folder, as the failed race's files lie inside it.
    if (!failed)
        fs::remove_all(work, ec);
    // Whatever finished is written, even after a stop or failures. The description covers the
    // whole plan and not the shard, which is why Merge finds the same text in all parts of a
    // sweep.
    const int status = Finish(out, plan.Describe(), rows);
    // A stop outranks failed races, and both outrank the status from Finish. 130 is the shell's
    // convention for a program ended by SIGINT, 128 + 2.
    if (gStop) {
        std::cerr << "redline-balance: stopped; " << done << " of " << races.size()
                  << " races are in " << out << "\n";
        return 130;
    }
    if (failed) {
        std::cerr << "redline-balance: " << failed << " races failed\n";
        return 1;
    }
    return status;
}
