// Replays: a recorded race raced again gives the same figures; the reader refuses other
// versions and damaged set-ups, and plays a truncated file to where it ends.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "race/replay/Replay.h"
#include "support/TempDir.h"

namespace racetest {
namespace {

using race::replay::Replay;

// Drops the two figures that depend on how fast the machine ran, so that the rest of two outputs
// can be compared as text. The commas around them stay behind, so the result is for comparing and
// is not JSON to parse.
std::string WithoutWall(std::string json) {
    json = std::regex_replace(json, std::regex(R"("wall_seconds": [0-9.]+)"), "");
    return std::regex_replace(json, std::regex(R"("sim_speed": [0-9.]+)"), "");
}

// The status stays -1 when the program could not be started or was ended by a signal, so a test
// expecting 0 or 1 fails in both cases.
struct Output {
    std::string out, err;
    int status = -1;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps the byte offsets that
// the tests cut and patch at.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where two texts part: the first line that differs in each, or nothing when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string u, v;
    // Both texts are read in each round, even when one has ended, so they stay in step. A getline
    // on a finished stream leaves the old line in its string: for "a\na" against "a", u and v are
    // both "a" in round 2, and only moreX != moreY shows the difference. A missing newline at the
    // very end is not reported.
    for (int line = 1;; ++line) {
        const bool moreX = static_cast<bool>(std::getline(x, u));
        const bool moreY = static_cast<bool>(std::getline(y, v));
        if (!moreX && !moreY)
            return {};
        if (moreX != moreY || u != v)
            return "line " + std::to_string(line) + ": \"" + (moreX ? u : "(end)") +
                   "\" against \"" + (moreY ? v : "(end)") + "\"";
    }
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before redline-sim is started on it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Standard output comes back through the pipe and standard error through a file in `dir`, which
// keeps the figures and the messages apart. Each call overwrites that file, so the messages are
// copied into the Output before returning.
Output RunSim(const test::TempDir& dir, const std::string& args) {
    const std::string cmd = std::string(REDLINE_BIN_DIR) + "/redline-sim " + args + " 2>" +
                            (dir / "stderr.txt").string();
    Output out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    // Reads until the pipe is closed at the other end. Draining it before pclose matters: a child
    // blocked on a full pipe would never exit.
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.out.append(buf, n);
    const int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code; WEXITSTATUS has a meaning only when the child
    // exited by itself.
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    out.err = ReadAll(dir / "stderr.txt");
    return out;
}

// The frames change controls from frame 100 on, camera at 150 and time step at 200, so the fields
// do not all change together. The paint and the seconds, 0.25 and 12.5, are exact in binary and
// can be compared with plain equality after a round trip.
Replay Sample() {
    Replay r;
    r.setup.gameVersion = race::replay::GameVersion();
    r.setup.map = 1;
    r.setup.mode = 2;
    r.setup.car = 3;
    r.setup.levels[2] = 3;
    r.setup.paint[0] = 0.25f;
    r.setup.seed = 4242;
    r.setup.seconds = 12.5;
    r.setup.wallet = 900;
    r.setup.bestScore = 31;
    race::replay::Frame f;
    for (int i = 0; i < 300; ++i) {
        // From frame 100 on, left is held for three frames in seven: 100 % 7 is 2, so frame 100
        // steers, 101 to 104 only hold the throttle, and 105 to 107 steer again.
        f.controls = i < 100 ? 0
                             : (i % 7 < 3 ? race::replay::kThrottle | race::replay::kLeft
                                          : race::replay::kThrottle);
        f.camera = static_cast<std::int8_t>(i < 150 ? -1 : 2);
        f.scheme = 1;
        f.dt = i < 200 ? 0.02 : 0.0166;
        r.Append(f);
    }
    r.complete = true;
    return r;
}

TEST(ReplayFormat, BothFormsReadBackWhatWasWritten) {
    const Replay r = Sample();
    // Parse gets nothing but the bytes, so it has to tell the binary form from the text form by
    // their content.
    for (const std::string& bytes : {race::replay::ToBinary(r), race::replay::ToText(r)}) {
        Replay back;
        std::string error;
        ASSERT_TRUE(race::replay::Parse(bytes, back, error)) << error;
        EXPECT_TRUE(back.complete);
        EXPECT_EQ(back.Frames(), 300u);
        EXPECT_EQ(back.runs.size(), r.runs.size());
        // Bounded by both sizes, because the EXPECT_EQ above does not stop the test when the sizes
        // differ.
        for (size_t i = 0; i < r.runs.size() && i < back.runs.size(); ++i) {
            EXPECT_EQ(back.runs[i].count, r.runs[i].count);
            EXPECT_TRUE(back.runs[i].frame == r.runs[i].frame) << "run " << i;
        }
        EXPECT_EQ(back.setup.seed, 4242u);
        EXPECT_EQ(back.setup.seconds, 12.5);
        EXPECT_EQ(back.setup.paint[0], 0.25f);
        EXPECT_EQ(back.setup.bestScore, 31);
        EXPECT_EQ(back.setup.wallet, 900);
    }
}

TEST(ReplayFormat, RefusesOtherVersionsAndDamagedSetUps) {
    const std::string good = race::replay::ToBinary(Sample());
    const std::string version = race::replay::GameVersion();
    std::string otherGame = good;
    // A '9' becomes '8' and everything else becomes '9', so the byte changes whatever the current
    // version is.
    otherGame[7] = otherGame[7] == '9' ? '8' : '9';  // the version string's first character
    std::string otherFormat = good;
    // The format number is the byte right after the four letters "RLRP".
    otherFormat[4] = race::replay::kFormatVersion + 1;
    std::string badMap = good;
    // The map is the first byte after the version string, at index 12 for a version of five
    // characters. Maps run from 0 to 2, so 3 is just out of range.
    badMap[7 + version.size()] = 3;
    std::string text = race::replay::ToText(Sample());
    std::string otherText = std::regex_replace(text, std::regex("\ngame [^\n]*"), "\ngame 9.9.9");
    // `says` is a part of the expected message, found by searching. The cases reach different
    // depths: four letters alone are not taken for a replay, while twelve bytes are recognised and
    // then found to end too early.
    struct Case {
        std::string bytes;
        const char* says;
    } cases[] = {
        {otherGame, "cannot be played by version"},
        {otherFormat, "replay format 3"},
        {otherText, "made by Redline Highway 9.9.9"},
        {badMap, "damaged (map)"},
        {"RLRP", "not a replay"},
        {"hello", "not a replay"},
        {"", "not a replay"},
        {good.substr(0, 12), "ends inside its header"},
        {std::regex_replace(text, std::regex("\nseed [^\n]*"), "\nseed -1"),
         "line 10: cannot read \"seed -1\""},
    };
    for (const Case& c : cases) {
        // A fresh Replay for each case, so the zero frames expected below show that a refused file
        // leaves none behind.
        Replay r;
        std::string error;
        EXPECT_FALSE(race::replay::Parse(c.bytes, r, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(r.Frames(), 0u);
    }
}

TEST(ReplayFormat, ATruncatedFileKeepsTheFramesBeforeTheCut) {
    const Replay full = Sample();
    for (const std::string& bytes : {race::replay::ToBinary(full), race::replay::ToText(full)}) {
        Replay cut;
        std::string error;
        // Two thirds of the way lies beyond the set-up and before the end of the frames in both
        // forms. Parse still succeeds on such a file; only `complete` tells the caller that frames
        // are missing.
        ASSERT_TRUE(race::replay::Parse(bytes.substr(0, bytes.size() * 2 / 3), cut, error))
            << error;
        EXPECT_FALSE(cut.complete);
        EXPECT_GT(cut.Frames(), 0u);
        EXPECT_LT(cut.Frames(), full.Frames());
    }
}

TEST(ReplayFormat, FiveMinutesOfWeavingStaysSmall) {
    // A lane change about every second, with steering held for a few frames each time.
    Replay r = Sample();
    // Keeps the sample's set-up and drops its frames.
    r.runs.clear();
    race::replay::Frame f;
    f.camera = 1;
    f.scheme = 1;
    // Five minutes at 50 frames a second are 15000 frames, so the limit below allows just under
    // seven bytes a frame.
    for (int i = 0; i < 5 * 60 * 50; ++i) {
        const int phase = i % 50;
        // Steering is held in the first six frames of every fifty, and the side alternates: frames
        // 0 to 5 go right, 50 to 55 left, 100 to 105 right. Boost is on for 500 frames and then
        // off for 1000.
        f.controls = race::replay::kThrottle |
                     (phase < 6 ? (i / 50 % 2 ? race::replay::kLeft : race::replay::kRight) : 0) |
                     (i / 500 % 3 == 0 ? race::replay::kBoost : 0);
        r.Append(f);
    }
    EXPECT_LT(race::replay::ToBinary(r).size(), 100u * 1024);
}

// Starts with a space because it is appended directly to the data directory's path.
const std::string kWeave =
    " --map 2 --mode Timer --car 4 --levels 1,2,3,0 --seconds 20 --seed 77 --drive weave "
    "--continue";

TEST(RedlineSimReplay, ARecordedRaceRacedAgainPrintsTheSameFigures) {
    test::TempDir dir;
    const std::string file = (dir / "weave.rlr").string();
    const Output first =
        RunSim(dir, "--data-dir " + dir.path().string() + kWeave + " --record " + file);
    ASSERT_EQ(first.status, 0) << first.err;
    // The replay is given no race options, so the map, mode, car, seed and the rest must come from
    // the file.
    const Output again = RunSim(dir, "--replay " + file);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(WithoutWall(first.out), WithoutWall(again.out));
    EXPECT_EQ(again.err.find("truncated"), std::string::npos) << again.err;

    // Truncated: plays to where it ends, prints its figures and says so.
    const std::string bytes = ReadAll(file);
    const std::string cut = (dir / "cut.rlr").string();
    // Half of the file still holds the whole set-up, so the cut falls among the frames.
    WriteAll(cut, bytes.substr(0, bytes.size() / 2));
    const Output part = RunSim(dir, "--replay " + cut);
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_NE(part.err.find("the replay is truncated"), std::string::npos) << part.err;
    const std::regex steps(R"("steps": ([0-9]+))");
    // The matches point into the strings that were searched, so first.out and part.out must stay
    // alive and unchanged until the numbers are read.
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(first.out, a, steps));
    ASSERT_TRUE(std::regex_search(part.out, b, steps)) << part.out;
    // Compared as numbers, since as text "900" would come after "1000".
    EXPECT_LT(std::stoll(b[1]), std::stoll(a[1]));
    EXPECT_GT(std::stoll(b[1]), 0);

    // Another game version: refused with the reason, no race.
    std::string other = bytes;
    other[7] = other[7] == '9' ? '8' : '9';
    const std::string otherFile = (dir / "other.rlr").string();
    WriteAll(otherFile, other);
    const Output refused = RunSim(dir, "--replay " + otherFile);
    // A refused replay exits with 1, while bad options exit with 2.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot be played by version"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
}

// The tilt and wheel schemes steer by analog values: a race swaying by either is raced again
// step for step (the same place on the road every step, the same figures), and its frames hold
// the steering it swayed by.
TEST(RedlineSimReplay, ARaceSteeredByTiltOrWheelIsRacedAgainStepForStep) {
    const std::string opts = " --map 1 --mode Timer --car 3 --seconds 25 --seed 9 --drive ";
    test::TempDir dir;
    const std::string straight = (dir / "straight.csv").string();
    // A run with the same options but no sway, to compare the swaying runs with. Each recorded run
    // has its own data directory, so nothing stored by one can change the next.
    ASSERT_EQ(
        RunSim(dir, "--data-dir " + (dir / "d0").string() + opts + "throttle --trace " + straight)
            .status,
        0);
    for (const std::string drive : {"tilt", "wheel"}) {
        SCOPED_TRACE(drive);
        const std::string file = (dir / (drive + ".rlrp")).string();
        const std::string raced = (dir / (drive + ".csv")).string();
        const std::string again = (dir / (drive + "-again.csv")).string();
        const Output first = RunSim(dir, "--data-dir " + (dir / drive).string() + opts + drive +
                                             " --record " + file + " --trace " + raced);
        ASSERT_EQ(first.status, 0) << first.err;
        Replay r;
        std::string error;
        ASSERT_TRUE(race::replay::Load(file, r, error)) << error;
        // Collects the distinct steering values, leaving out frames without analog steering. Over
        // a hundred of them cannot come from a few fixed positions.
        std::set<int> steering;
        for (const race::replay::Run& run : r.runs)
            if (run.frame.steer != race::replay::kSteerNone)
                steering.insert(run.frame.steer);
        EXPECT_GT(steering.size(), 100u) << "the frames do not hold the sway";
        // Without this check the replay could match simply because steering was ignored both
        // times.
        EXPECT_NE(FirstDifference(ReadAll(raced), ReadAll(straight)), "")
            << "the sway did not steer";

        const Output replayed = RunSim(dir, "--replay " + file + " --trace " + again);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(WithoutWall(first.out), WithoutWall(replayed.out));
        // The traces catch a step that went differently even if the final figures agree, and a
        // failure prints just the first line that differs.
        EXPECT_EQ(FirstDifference(ReadAll(again), ReadAll(raced)), "");
    }
}

// A replay as the game wrote it before frames held analog steering (format 1: the frames not
// deflated, each time step a float), laid out here byte by byte.
std::string FormatOneBinary(const Replay& r) {
    std::string b = "RLRP";
    auto u8 = [&b](int v) { b += static_cast<char>(v); };
    // Lowest byte first, whatever the machine's own order: 4242 is 0x1092 and is written as 92 10
    // 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>((v >> (8 * i)) & 0xff));
    };
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
    // ac 02, and 0 as a single zero byte.
    auto varint = [&](std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            u8(static_cast<int>((v & 0x7f) | 0x80));
        u8(static_cast<int>(v));
    };
    u8(1);
    u8(0);
    const race::replay::Setup& s = r.setup;
    u8(static_cast<int>(s.gameVersion.size()));
    b += s.gameVersion;
    // Whether there is a best score is written as a flag here, because the value below is 0 both
    // for none and for a best score of 0.
    for (int v : {s.map, s.mode, s.car, s.levels[0], s.levels[1], s.levels[2], s.levels[3],
                  s.scheme, s.camera, s.bestScore ? 1 : 0, 0, 0})
        u8(v);
    u32(s.seed);
    std::uint64_t seconds = 0;
    // Copies the bits of the double, which then go out as two halves, the low one first.
    std::memcpy(&seconds, &s.seconds, sizeof seconds);
    u32(static_cast<std::uint32_t>(seconds));
    u32(static_cast<std::uint32_t>(seconds >> 32));
    u32(static_cast<std::uint32_t>(s.wallet));
    u32(static_cast<std::uint32_t>(s.bestScore.value_or(0)));
    for (float c : s.paint) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        u32(bits);
    }
    for (const race::replay::Run& run : r.runs) {
        const race::replay::Frame& f = run.frame;
        // Camera takes the low three bits and scheme the next two; the negative values do not fit,
        // so they become 7 and 3. Camera 1 with scheme 1 gives 1 + 8 + 64 = 73. The top bit stays
        // clear, unlike in the 0x80 byte that closes the list.
        u8((f.camera < 0 ? 7 : f.camera) | ((f.scheme < 0 ? 3 : f.scheme) << 3) | (1 << 6));
        const float dt = static_cast<float>(f.dt);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &dt, sizeof bits);
        u32(bits);
        u8(f.controls);
        varint(run.count);
    }
    // The closing mark and the total number of frames, as "end 2000" does in the text form. The
    // reader is expected to report the file as complete.
    u8(0x80);
    varint(r.Frames());
    return b;
}

TEST(RedlineSimReplay, AFormatOneFileStillReadsAndReplays) {
    test::TempDir dir;
    const std::string opts = " --map 0 --mode Two --car 1 --seconds 12 --seed 31 --drive weave";
    const std::string recorded = (dir / "weave.txt").string();
    const Output first =
        RunSim(dir, "--data-dir " + dir.path().string() + opts + " --record " + recorded);
    ASSERT_EQ(first.status, 0) << first.err;
    Replay r;
    std::string error;
    ASSERT_TRUE(race::replay::Load(recorded, r, error)) << error;
    // Makes sure the weave left enough changes of input for the old layouts to be a real test.
    ASSERT_GT(r.runs.size(), 10u);

    // The text form of format 1: its version, and no steering column.
    std::string text = ReadAll(recorded);
    ASSERT_TRUE(text.starts_with("redline-replay 2\n")) << text.substr(0, 40);
    // Swaps the first line and removes the last column where it is "-". The match includes the
    // newline, so "2000 0.02 T - -" loses one dash and keeps the other.
    text = "redline-replay 1\n" +
           std::regex_replace(text.substr(text.find('\n') + 1), std::regex(R"( -\n)"), "\n");
    const std::string oldText = (dir / "old.txt").string(), oldBinary = (dir / "old.rlrp").string();
    WriteAll(oldText, text);
    WriteAll(oldBinary, FormatOneBinary(r));
    for (const std::string& file : {oldText, oldBinary}) {
        SCOPED_TRACE(file);
        Replay old;
        ASSERT_TRUE(race::replay::Load(file, old, error)) << error;
        EXPECT_TRUE(old.complete);
        EXPECT_EQ(old.Frames(), r.Frames());
        const Output again = RunSim(dir, "--replay " + file);
        ASSERT_EQ(again.status, 0) << again.err;
        // Both old files are compared with the race as first driven, not with each other.
        EXPECT_EQ(WithoutWall(first.out), WithoutWall(again.out));
    }
}

TEST(RedlineSimReplay, AHandWrittenInputFileDrivesTheRace) {
    // The set-up is taken from a recorded text replay; the frames are written by hand: hold
    // the throttle throughout, which is what --drive throttle does.
    test::TempDir dir;
    const std::string opts = " --map 0 --mode One --car 2 --seconds 8 --seed 5 --drive throttle";
    const std::string recorded = (dir / "throttle.txt").string();
    const Output first =
        RunSim(dir, "--data-dir " + dir.path().string() + opts + " --record " + recorded);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string text = ReadAll(recorded);
    // Searching for the whole line finds where the set-up ends, even if the word turns up inside
    // another line.
    const size_t frames = text.find("\nframes\n");
    ASSERT_NE(frames, std::string::npos) << text;
    const std::string hand = (dir / "hand.txt").string();
    // 2000 frames of 0.02 s are 40 s of input for a race of 8 s, so the input cannot run out
    // first. The remarks after # also check that the reader skips them.
    WriteAll(hand,
             text.substr(0, frames) +
                 "\n# hold the throttle\nframes\n2000 0.02 T - -   # long enough\nend 2000\n");
    const Output again = RunSim(dir, "--replay " + hand);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(WithoutWall(first.out), WithoutWall(again.out));
}

}  // namespace
}  // namespace racetest
