// The replays folder: names that say when, which mode and what score; the last 20 races and
// each mode's best are kept; the writer leaves a readable replay under the running name while
// a race goes on and the whole race under its final name once it is over.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "race/replay/RaceRecorder.h"
#include "race/replay/ReplayShelf.h"
#include "support/TempDir.h"

namespace racetest {
namespace {

namespace fs = std::filesystem;
using race::replay::ShelfEntry;

// Makes a time stamp from a counter: minutes, seconds and then i again as three digits, so
// Stamp(75) ends in 200115-075. For the small counters used here a larger i gives a later stamp,
// in time as well as in text order.
std::string Stamp(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "20261224-20%02d%02d-%03d", i / 60 % 60, i % 60, i % 1000);
    return buf;
}

// Describes a race without creating a file. The path is the bare file name, which is enough for
// PrunedFrom, since it works on the list alone. An empty score stands for a race that was cut
// short.
ShelfEntry Entry(int i, int mode, std::optional<int> score) {
    ShelfEntry e;
    e.stamp = Stamp(i);
    e.mode = mode;
    e.score = score;
    e.path = race::replay::ReplayFileName(e.stamp, mode, score);
    return e;
}

// Each name is written and read back for all four modes, with no score, a zero score and a normal
// one. No score and zero must stay apart, because a cut-short race is not a race that scored
// nothing.
TEST(ReplayShelf, FileNamesReadBackAndForeignNamesAreSkipped) {
    for (int mode = 0; mode < 4; ++mode)
        for (std::optional<int> score :
             {std::optional<int>(), std::optional<int>(0), std::optional<int>(1385)}) {
            const std::string name = race::replay::ReplayFileName(Stamp(7), mode, score);
            auto back = race::replay::ReadFileName(name);
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(back->stamp, Stamp(7));
            EXPECT_EQ(back->mode, mode);
            EXPECT_EQ(back->score, score);
        }
    // Each name breaks the pattern in one way or another: a wrong or extra ending, an unknown
    // mode, a stamp one digit short, a score that is not a number or is negative, a wrong
    // separator, or nothing before the extension.
    for (const char* foreign :
         {"notes.txt", "20261224-201533-042-One-5.rlrp.part", "20261224-201533-042-Fast.rlrp",
          "2026122-201533-042-One.rlrp", "20261224-201533-042-One-x.rlrp",
          "20261224-201533-042-One--5.rlrp", "20261224_201533-042-One.rlrp", ".rlrp"})
        EXPECT_FALSE(race::replay::ReadFileName(foreign)) << foreign;
}

TEST(ReplayShelf, KeepsTheLastRacesAndTheBestOfEachMode) {
    struct Case {
        const char* what;
        std::vector<ShelfEntry> entries;  // oldest first
        // How many of the newest races stay, counted over all modes together. The best of each
        // mode is kept on top of these.
        size_t keep;
        std::vector<int> gone;  // indices into entries
    };
    // In "one best per mode" the newest race, entry 6, stays by age. Entries 0, 1, 2 and 5 stay as
    // the bests of modes 0 to 3, which leaves 3 and 4 to go.
    const std::vector<Case> cases = {
        {"fewer than kept", {Entry(0, 0, 10), Entry(1, 1, 5)}, 3, {}},
        {"oldest go", {Entry(0, 0, 1), Entry(1, 0, 2), Entry(2, 0, 3), Entry(3, 0, 4)}, 2, {0, 1}},
        {"an old best stays",
         {Entry(0, 0, 900), Entry(1, 0, 2), Entry(2, 0, 3), Entry(3, 0, 4)},
         2,
         {1}},
        {"one best per mode",
         {Entry(0, 0, 900), Entry(1, 1, 800), Entry(2, 2, 700), Entry(3, 0, 1), Entry(4, 1, 1),
          Entry(5, 3, 50), Entry(6, 2, 1)},
         1,
         {3, 4}},
        {"equal best: the earlier stays",
         {Entry(0, 1, 40), Entry(1, 1, 40), Entry(2, 1, 3)},
         1,
         {1}},
        {"a cut-short race is never a best",
         {Entry(0, 2, std::nullopt), Entry(1, 2, 5), Entry(2, 2, 6)},
         1,
         {0, 1}},
    };
    for (const Case& c : cases) {
        // The vectors are compared in order, so PrunedFrom has to return the paths in the order of
        // its input, oldest first.
        std::vector<fs::path> want;
        for (int i : c.gone)
            want.push_back(c.entries[static_cast<size_t>(i)].path);
        EXPECT_EQ(race::replay::PrunedFrom(c.entries, c.keep), want) << c.what;
    }
}

race::replay::Replay Race(int frames) {
    race::replay::Replay r;
    r.setup.gameVersion = race::replay::GameVersion();
    race::replay::Frame f;
    for (int i = 0; i < frames; ++i) {
        // Frames 0, 3, 6 and so on brake and the others throttle, so the recorded controls vary.
        // The complete flag is left alone; a caller that wants a finished race sets it.
        f.controls = i % 3 ? race::replay::kThrottle : race::replay::kBrake;
        r.Append(f);
    }
    return r;
}

TEST(ReplayShelf, TheWriterKeepsARunningRaceReadableAndPrunesWhenOneEnds) {
    test::TempDir dir;
    const fs::path shelf = dir / "replays";
    // 25 finished races of mode One, the third oldest the best.
    for (int i = 0; i < 25; ++i) {
        fs::create_directories(shelf);
        // The files are empty, since listing and pruning go by the names. Race 2 scores 5000 and
        // every other race its own index, so the best is also one of the oldest.
        std::ofstream(shelf / race::replay::ReplayFileName(Stamp(i), 0, i == 2 ? 5000 : i));
    }
    const std::string running = race::replay::ReplayFileName(Stamp(30), 0, std::nullopt);
    const std::string final = race::replay::ReplayFileName(Stamp(30), 0, 77);
    {
        race::replay::ShelfWriter writer(shelf);
        writer.Snapshot(Race(50), running);
        // The writer works through a queue of jobs, so the snapshot has to be waited for before
        // the file is read.
        writer.Drain();
        race::replay::Replay mid;
        std::string error;
        ASSERT_TRUE(race::replay::Load((shelf / running).string(), mid, error)) << error;
        EXPECT_EQ(mid.Frames(), 50u);
        EXPECT_FALSE(mid.complete);

        race::replay::Replay whole = Race(80);
        whole.complete = true;
        // Finishing replaces the running file with the one under the final name and then prunes
        // the folder, all before the writer's destructor returns.
        writer.Finish(whole, running, final);
    }  // the writer's jobs are done when it goes
    EXPECT_FALSE(fs::exists(shelf / running));
    race::replay::Replay back;
    std::string error;
    ASSERT_TRUE(race::replay::Load((shelf / final).string(), back, error)) << error;
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.Frames(), 80u);

    std::vector<ShelfEntry> left = race::replay::ListShelf(shelf);
    // Of 26 races the newest 20 stay, which are the new one and stamps 6 to 24, and so does stamp
    // 2 as the best. Stamps 0, 1, 3, 4 and 5 are gone.
    ASSERT_EQ(left.size(), race::replay::kKeepLastRaces + 1);
    EXPECT_EQ(left.front().score, 5000);  // the best of the mode, older than the last 20
    EXPECT_EQ(left.back().path.filename(), final);
    EXPECT_EQ(race::replay::LastRace(shelf)->path.filename(), final);
    EXPECT_EQ(race::replay::BestRace(shelf, 0)->score, 5000);
    // Every race here is of mode 0, so mode 1 has no best and the result is empty.
    EXPECT_FALSE(race::replay::BestRace(shelf, 1));
}

TEST(ReplayShelf, TheWriterRemovesWhatAKilledWriterLeftHalfWritten) {
    test::TempDir dir;
    const std::string stale = race::replay::ReplayFileName(Stamp(3), 2, std::nullopt) + ".part";
    const std::string kept = race::replay::ReplayFileName(Stamp(4), 2, 880);
    // None of the three files holds a real replay, so only the names can decide. The half-written
    // shelf file goes, while the finished one and a foreign .part file stay.
    std::ofstream(dir / stale) << "half a replay";
    std::ofstream(dir / kept) << "a whole one";
    std::ofstream(dir / "notes.part") << "not the shelf's";

    race::replay::Replay race;
    race.setup.gameVersion = race::replay::GameVersion();
    race.Append(race::replay::Frame{});
    const std::string running = race::replay::ReplayFileName(Stamp(5), 2, std::nullopt);
    // The recorder clears them as it starts, before it writes anything of its own.
    race::replay::RaceRecorder& recorder = race::replay::RaceRecorder::Install(dir.path());
    // Waits for the recorder's clean-up to finish. The recorder is then uninstalled, so that it no
    // longer works in the folder when a second writer is opened on it below.
    recorder.Drain();
    race::replay::RaceRecorder::Uninstall();
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / kept));
    EXPECT_TRUE(fs::exists(dir / "notes.part"));

    // The leftover is put back to test the second way in, a ShelfWriter used directly, which is
    // told to clean up by an explicit call.
    std::ofstream(dir / stale) << "half a replay";
    race::replay::ShelfWriter writer(dir.path());
    writer.RemoveLeftovers();
    // The snapshot follows the clean-up on the same writer, and the running replay must still be
    // there and load afterwards.
    writer.Snapshot(race, running);
    writer.Drain();
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / kept));
    EXPECT_TRUE(fs::exists(dir / "notes.part"));
    EXPECT_TRUE(fs::exists(dir / running));
    race::replay::Replay back;
    std::string error;
    EXPECT_TRUE(race::replay::Load((dir / running).string(), back, error)) << error;
}

}  // namespace
}  // namespace racetest
