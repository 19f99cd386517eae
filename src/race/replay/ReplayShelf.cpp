/*
 * Names, lists, prunes and writes the replay files of one directory. ReplayFileName and
 * ReadFileName are two halves of one name format, and listing, pruning and the best-race lookup
 * all rest on what ReadFileName accepts, so a change to one half needs the other. ShelfWriter does
 * its disk work on one thread: its public methods post jobs to a queue guarded by mutex_, and Work
 * runs them one at a time.
 */
#include "race/replay/ReplayShelf.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <map>
#include <system_error>

#include "platform/core/Log.h"

namespace race::replay {
namespace {

// The index is the mode number, so the order is part of the file format: moving a name would
// change the mode that existing files are read as.
constexpr const char* kModeNames[] = {"One", "Two", "Timer", "No"};
constexpr size_t kStampChars = 19;  // YYYYMMDD-HHMMSS-mmm

bool IsStamp(const std::string& s) {
    if (s.size() != kStampChars)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Positions 8 and 15 hold the dashes after the date and the time; every other position has
        // to be a digit.
        const bool dash = i == 8 || i == 15;
        if (dash ? s[i] != '-' : (s[i] < '0' || s[i] > '9'))
            return false;
    }
    return true;
}

}  // namespace

const char* ModeFileName(int mode) {
    return mode >= 0 && mode < 4 ? kModeNames[mode] : "One";
}

int ModeFromFileName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kModeNames[i])
            return i;
    return -1;
}

std::string ReplayFileName(const std::string& stamp, int mode, std::optional<int> score) {
    std::string name = stamp + "-" + ModeFileName(mode);
    // A negative score is written as 0, because a minus sign would give a name ReadFileName
    // refuses.
    if (score)
        name += "-" + std::to_string(std::max(0, *score));
    return name + kReplayExtension;
}

std::optional<ShelfEntry> ReadFileName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::string ext = kReplayExtension;
    if (name.size() <= kStampChars + ext.size() || !name.ends_with(ext))
        return std::nullopt;
    ShelfEntry e;
    e.path = path;
    e.stamp = name.substr(0, kStampChars);
    if (!IsStamp(e.stamp) || name[kStampChars] != '-')
        return std::nullopt;
    // For 20261224-201533-042-Timer-1385.rlrp this leaves Timer-1385, split at its dash into mode
    // 2 and score 1385. Without a dash the whole rest is the mode name and the score stays empty.
    std::string rest = name.substr(kStampChars + 1, name.size() - kStampChars - 1 - ext.size());
    const size_t dash = rest.find('-');
    e.mode = ModeFromFileName(rest.substr(0, dash));
    if (e.mode < 0)
        return std::nullopt;
    if (dash != std::string::npos) {
        const std::string digits = rest.substr(dash + 1);
        int score = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
        // The whole tail must be one non-negative number that fits an int: Timer-, Timer-12x and
        // Timer--5 are all refused.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || score < 0)
            return std::nullopt;
        e.score = score;
    }
    return e;
}

std::string StampNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%s-%03d", buf, ms);
    return stamp;
}

std::vector<ShelfEntry> ListShelf(const std::filesystem::path& dir) {
    std::vector<ShelfEntry> entries;
    std::error_code ec;
    // A directory that cannot be opened sets ec at once, and the result is an empty list, not an
    // exception.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        if (auto e = ReadFileName(it->path()))
            entries.push_back(std::move(*e));
    }
    // Stamps have a fixed width with the largest unit first, so text order is time order; the path
    // settles equal stamps.
    std::sort(entries.begin(), entries.end(), [](const ShelfEntry& a, const ShelfEntry& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
    });
    return entries;
}

std::vector<std::filesystem::path> PrunedFrom(const std::vector<ShelfEntry>& entries, size_t keep) {
    std::vector<bool> kept(entries.size(), false);
    // With 25 entries and keep 20, marking starts at index 5; with 20 or fewer, at 0.
    for (size_t i = entries.size() > keep ? entries.size() - keep : 0; i < entries.size(); ++i)
        kept[i] = true;
    std::map<int, size_t> best;  // mode -> index of its best race
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].score)
            continue;
        auto it = best.find(entries[i].mode);
        if (it == best.end() || *entries[i].score > *entries[it->second].score)
            best[entries[i].mode] = i;
    }
    for (const auto& [mode, i] : best)
        kept[i] = true;
    std::vector<std::filesystem::path> gone;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!kept[i])
            gone.push_back(entries[i].path);
    return gone;
}

std::optional<ShelfEntry> LastRace(const std::filesystem::path& dir) {
    std::vector<ShelfEntry> entries = ListShelf(dir);
    if (entries.empty())
        return std::nullopt;
    return entries.back();
}

std::optional<ShelfEntry> BestRace(const std::filesystem::path& dir, int mode) {
    std::optional<ShelfEntry> best;
    for (ShelfEntry& e : ListShelf(dir))
        if (e.mode == mode && e.score && (!best || *e.score > *best->score))
            best = std::move(e);
    return best;
}

// thread_ is declared last in the class, so the mutex, queue and flags exist before Work starts
// using them.
ShelfWriter::ShelfWriter(std::filesystem::path dir)
    : dir_(std::move(dir)), thread_([this] { Work(); }) {}

ShelfWriter::~ShelfWriter() {
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ShelfWriter::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ShelfWriter::Drain() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the job last taken off it may still be running, which busy_
    // shows. Called from inside a job, this would wait for itself forever.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ShelfWriter::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // An empty queue here means stop_ is set. Testing the queue rather than stop_ is what
            // lets posted jobs finish before the thread ends.
            if (jobs_.empty()) {
                idle_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
    }
}

void ShelfWriter::RemoveLeftovers() {
    Post([this] {
        std::error_code ec;
        // Collected first and removed afterwards, so the directory does not change under the
        // iterator.
        std::vector<std::filesystem::path> stale;
        for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::filesystem::path& path = it->path();
            // stem() drops .part, and what is left must be a valid replay name; other .part files
            // stay.
            if (path.extension() == ".part" && it->is_regular_file(ec) &&
                ReadFileName(path.parent_path() / path.stem()))
                stale.push_back(path);
        }
        for (const std::filesystem::path& path : stale) {
            if (std::filesystem::remove(path, ec))
                engine::Log::Info("replay: removed " + path.filename().string() +
                                  ", left by a race that was cut short");
        }
    });
}

void ShelfWriter::Snapshot(Replay replay, std::filesystem::path running) {
    Post([this, replay = std::move(replay), running = std::move(running)] {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        std::string error;
        if (!Save(replay, (dir_ / running).string(), error))
            engine::Log::Warning("replay: " + error);
    });
}

void ShelfWriter::Finish(Replay replay, std::filesystem::path running,
                         std::filesystem::path final) {
    Post(
        [this, replay = std::move(replay), running = std::move(running), final = std::move(final)] {
            std::error_code ec;
            std::filesystem::create_directories(dir_, ec);
            std::string error;
            if (!Save(replay, (dir_ / final).string(), error)) {
                engine::Log::Warning("replay: " + error);
                return;
            }
            // Reached only after a successful save, so a failed one leaves the running file in
            // place. With equal names the removal would delete the file just written.
            if (running != final)
                std::filesystem::remove(dir_ / running, ec);
            for (const std::filesystem::path& gone : PrunedFrom(ListShelf(dir_)))
                std::filesystem::remove(gone, ec);
            engine::Log::Info("replay: saved " + (dir_ / final).string());
        });
}

}  // namespace race::replay
