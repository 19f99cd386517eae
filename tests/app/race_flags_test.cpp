// The race flags as both executables read them: redline-sim and the windowed game refuse the
// same bad values with the same words, each refusal naming what the flag accepts, and an
// unknown option is called unknown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Passes flags to redline-sim and redline and checks the exit status and the wording on standard
// error. Each row of the table names the programs it applies to and a part of the expected
// refusal; where both programs run, their first error lines are compared with each other as well.
// RunTool keeps standard error only, and Message strips the program's name so that the two texts
// can be equal. A last test passes values at the edge of their ranges and expects success.
struct Refusal {
    int exitCode = -1;
    std::string err;  // standard error
};

// Runs a tool of the build's bin folder and keeps what it wrote on standard error.
Refusal RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // An empty argument becomes a pair of quotes, so the row with an empty --car value really
    // passes one. Unquoted, it would vanish and turn into the row where the value is absent.
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string cmd = quote(std::string(REDLINE_BIN_DIR) + "/" + tool);
    for (const auto& a : args)
        cmd += " " + quote(a);
    // The order counts: stderr is first pointed at the pipe, then stdout alone is sent to
    // /dev/null. The other way round both would be discarded.
    cmd += " 2>&1 >/dev/null";
    Refusal r;
    FILE* pipe = popen(cmd.c_str(), "r");
    // An unstarted run keeps -1, which is neither the refusal status 2 nor success.
    if (!pipe)
        return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
        r.err.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The first line of standard error without the tool's "name: " prefix.
std::string Message(const Refusal& r) {
    // Without a newline, find gives npos and substr keeps the whole text.
    std::string line = r.err.substr(0, r.err.find('\n'));
    // Only the first colon and space are cut at, as the message may hold more: "redline: --car
    // needs a value: a car number 0..10" becomes "--car needs a value: a car number 0..10".
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

// The values are bits, so kBoth (3) passes both the kSim and the kGame test below.
enum Tools { kSim = 1, kGame = 2, kBoth = 3 };

TEST(RaceFlags, BadValuesAreRefusedAlikeAndSayWhatIsAllowed) {
    test::TempDir dir("redline-flags");
    const std::string data = (dir.path() / "data").string();
    // The numeric rows cover signs, spaces, trailing text, other notations and the first value
    // outside the range, such as car 11 or seed 4294967296. A flag that only one program knows is
    // marked for that one; --levels also has a row where the game must call it unknown.
    struct Case {
        std::vector<std::string> args;
        Tools tools;
        std::string says;  // part of the refusal
    } cases[] = {
        {{"--car", "+3"}, kBoth, "--car must be a car number 0..10, not \"+3\""},
        {{"--car", " 3"}, kBoth, "--car must be a car number 0..10"},
        {{"--car", "3 "}, kBoth, "--car must be a car number 0..10"},
        {{"--car", "-1"}, kBoth, "--car must be a car number 0..10"},
        {{"--car", "11"}, kBoth, "--car must be a car number 0..10"},
        {{"--car", "3.0"}, kBoth, "--car must be a car number 0..10"},
        {{"--car", "0x3"}, kBoth, "--car must be a car number 0..10"},
        {{"--car", ""}, kBoth, "--car must be a car number 0..10"},
        {{"--car"}, kBoth, "--car needs a value: a car number 0..10"},
        {{"--seed", "4294967296"}, kBoth, "--seed must be a whole number 0..4294967295"},
        {{"--seed", "+1"}, kBoth, "--seed must be a whole number 0..4294967295"},
        {{"--seed", "99999999999999999999999"}, kBoth, "--seed must be a whole number"},
        {{"--mode", "one"}, kBoth, "--mode must be One, Two, Timer or No"},
        {{"--drive", "fast"}, kBoth, "--drive must be none, throttle, brake, boost, weave, cautious, tilt or wheel"},
        {{"--seconds", "1e7"},
         kSim,
         "--seconds must be a number of game seconds above 0 and "
         "at most 1000000, not \"1e7\""},
        {{"--seconds", "0"}, kSim, "above 0 and at most 1000000"},
        {{"--seconds", "-5"}, kSim, "above 0 and at most 1000000"},
        {{"--seconds", "+5"}, kSim, "above 0 and at most 1000000"},
        {{"--seconds", "nan"}, kSim, "above 0 and at most 1000000"},
        {{"--seconds", "inf"}, kSim, "above 0 and at most 1000000"},
        {{"--seconds", "5s"}, kSim, "above 0 and at most 1000000"},
        {{"--levels", "1,2,3,3,"}, kSim, "--levels must be four upgrade levels 0..3 as S,B,F,A"},
        {{"--levels", " 1,2,3,3"}, kSim, "--levels must be four upgrade levels 0..3"},
        {{"--levels", "1,2,3"}, kSim, "--levels must be four upgrade levels 0..3"},
        {{"--levels", "1,,2,3"}, kSim, "--levels must be four upgrade levels 0..3"},
        {{"--levels", "1,2,3,4"}, kSim, "--levels must be four upgrade levels 0..3"},
        {{"--map", "3"}, kSim, "--map must be 0, 1 or 2"},
        {{"--bogus"}, kBoth, "unknown option \"--bogus\"; the options are --"},
        {{"--bogus", "1"}, kBoth, "unknown option \"--bogus\"; the options are --"},
        {{"stray"}, kBoth, "unexpected argument \"stray\"; the options are --"},
        {{"--levels", "1,2,3,3"}, kGame, "unknown option \"--levels\""},
        {{"--scene", "Play7"},
         kGame,
         "--scene must be Garage, Play0, Play1 or Play2, not \"Play7\""},
        {{"--scene", "Bogus"}, kGame, "--scene must be Garage, Play0, Play1 or Play2"},
        {{"--scene"}, kGame, "--scene needs a scene name"},
        {{"--data-dir"}, kBoth, "--data-dir needs a directory"},
        {{"--frames"}, kGame, "--frames needs a whole number of frames"},
        {{"--scene", "Garage", "--drive", "weave"},
         kGame,
         "--drive sets up a race: it needs a race scene (--scene Play0, Play1 or Play2), not "
         "\"Garage\""},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets around each argument make the blanks in " 3" and "3 " visible in a failure's
        // trace.
        for (const auto& a : c.args)
            shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        // The flags under test come after --data-dir and stay last, so a flag given without its
        // value has nothing behind it that could be taken for one.
        std::vector<std::string> args = {"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string simSays;
        if (c.tools & kSim) {
            Refusal sim = RunTool("redline-sim", args);
            EXPECT_EQ(sim.exitCode, 2) << sim.err;
            EXPECT_NE(sim.err.find(c.says), std::string::npos) << sim.err;
            // Kept for the comparison in the game's branch, which therefore has to come second.
            simSays = Message(sim);
        }
        if (c.tools & kGame) {
            // Were the flags taken, this would run one headless frame and succeed.
            args.insert(args.begin(), {"--headless", "--frames", "1"});
            Refusal game = RunTool("redline", args);
            EXPECT_EQ(game.exitCode, 2) << game.err;
            EXPECT_NE(game.err.find(c.says), std::string::npos) << game.err;
            // These refusals go on to list the program's own options, and the two lists differ:
            // --levels is known to redline-sim and unknown to the game. Such rows are held to the
            // shared part in says only.
            const bool listsOptions =
                c.says.starts_with("unknown") || c.says.starts_with("unexpected");
            // simSays is filled only when the simulator ran for this row.
            if ((c.tools & kSim) && !listsOptions) {
                EXPECT_EQ(Message(game), simSays) << "one parser, one message";
            }
        }
    }
}

TEST(RaceFlags, GoodValuesAtTheLimitsAreTaken) {
    test::TempDir dir("redline-flags");
    // Car 10, seed 4294967295 and map 2 are the highest values accepted, and the levels 0,1,2,3
    // touch both ends of their range. Half a second shows that --seconds takes fractions.
    const Refusal sim =
        RunTool("redline-sim", {"--data-dir", (dir.path() / "data").string(), "--car", "10",
                                "--seed", "4294967295", "--levels", "0,1,2,3", "--seconds", "0.5",
                                "--mode", "Timer", "--map", "2", "--drive", "weave"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
}

}  // namespace
