#pragma once
// The replays kept in the data directory's `replays/` folder, and the worker thread that
// writes them. A file's name says when the race began, its mode and, once the race is over,
// its score:
//
//     20261224-201533-042-Timer-1385.rlrp    a finished race (score 1385)
//     20261224-201533-042-Timer.rlrp         a race still being written, or one cut short
//
// Names sort in the order the races were driven. The shelf keeps the last 20 races and the
// best race of each mode; everything older goes.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "race/replay/Replay.h"

namespace race::replay {

inline constexpr size_t kKeepLastRaces = 20;
inline constexpr const char* kReplayExtension = ".rlrp";

struct ShelfEntry {
    std::filesystem::path path;
    std::string stamp;         // "20261224-201533-042": when the race began
    int mode = 0;              // Map::Type
    std::optional<int> score;  // none for a race that was cut short or is still running
};

// The mode's name in file names ("One", "Two", "Timer", "No"); -1 for an unknown name.
const char* ModeFileName(int mode);
int ModeFromFileName(const std::string& name);

// The name of a race that began at `stamp`: without a score while it runs.
std::string ReplayFileName(const std::string& stamp, int mode, std::optional<int> score);
// Reads a replay file name; none for a name the shelf did not write.
std::optional<ShelfEntry> ReadFileName(const std::filesystem::path& path);
// A stamp for a race beginning now, local time, to the millisecond.
std::string StampNow();

// The replays in `dir`, oldest first.
std::vector<ShelfEntry> ListShelf(const std::filesystem::path& dir);
// Of `entries` (oldest first): those the shelf lets go, keeping the last `keep` and, for each
// mode, the race with the highest score (the earlier of equal ones).
std::vector<std::filesystem::path> PrunedFrom(const std::vector<ShelfEntry>& entries,
                                              size_t keep = kKeepLastRaces);
// The latest race, and the best race of `mode`, in `dir`.
std::optional<ShelfEntry> LastRace(const std::filesystem::path& dir);
std::optional<ShelfEntry> BestRace(const std::filesystem::path& dir, int mode);

// Writes replays off the main thread, in the order the jobs were posted. A snapshot of a
// running race replaces the file under its running name; Finish writes the whole race under
// its final name, removes the running one and prunes the shelf. The destructor finishes the
// jobs already posted.
class ShelfWriter {
  public:
    explicit ShelfWriter(std::filesystem::path dir);
    ~ShelfWriter();
    ShelfWriter(const ShelfWriter&) = delete;
    ShelfWriter& operator=(const ShelfWriter&) = delete;

    // Removes the temporary files (NAME.rlrp.part) a killed writer left on the shelf. Posted as
    // a job, so it runs before anything posted after it is written; the profile is locked, so
    // no other writer is at work on the shelf.
    void RemoveLeftovers();
    void Snapshot(Replay replay, std::filesystem::path running);
    void Finish(Replay replay, std::filesystem::path running, std::filesystem::path final);
    // Waits until every posted job is done (tests, and the game's last save).
    void Drain();
    const std::filesystem::path& dir() const { return dir_; }

  private:
    void Post(std::function<void()> job);
    void Work();

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace race::replay
