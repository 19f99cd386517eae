// The executables as a player or a script runs them: the headless game on a fresh profile,
// the preferences tool, and a damaged profile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/TempDir.h"

namespace {

// Starts the built programs through the shell, as a script would, and judges them by exit status,
// captured output and the files they leave in a temporary data directory. RunTool joins quoted
// arguments into one command line and waits for the program to end, so a test may read the
// profile, the log or the error file as soon as it returns. What the game stored is mostly read
// back through redline-prefs rather than from the database. Within a test the runs share one
// profile and their order matters, while separate tests share nothing.
struct Result {
    int exitCode = -1;
    std::string out;
};

// Inside single quotes the shell takes every character literally except the quote itself, so that
// one is closed, escaped and reopened: it's becomes 'it'\''s'. Tabs, newlines and empty arguments
// pass through unchanged.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs a tool from the build's bin folder; stdout is captured, stderr goes to `errFile`.
Result RunTool(const std::string& tool, const std::vector<std::string>& args,
               const std::filesystem::path& errFile = "/dev/null") {
    std::string cmd = Quote(std::string(REDLINE_BIN_DIR) + "/" + tool);
    for (const auto& a : args)
        cmd += " " + Quote(a);
    // Only stderr is redirected; stdout stays on the pipe that popen reads.
    cmd += " 2>" + Quote(errFile.string());
    Result r;
    FILE* pipe = popen(cmd.c_str(), "r");
    // If no shell can be started, exitCode keeps its -1, a status that no test here expects.
    if (!pipe)
        return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    // The pipe is read to its end before pclose, so a tool that prints more than the pipe can hold
    // doesn't block while this process waits for it.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    int status = pclose(pipe);
    // The status from pclose is a wait status, not an exit code. A run ended by a signal has no
    // exit code and is reported as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed text search and not as an exception.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key the game and the kit may keep in the store, exact or as prefix + number.
bool IsNamedKey(const std::string& key) {
    // Static, so the pattern is compiled once for all keys. regex_match needs the whole key to
    // fit: C.active12 passes, STR_COINS2 does not.
    static const std::regex named(
        "STR_COINS|STR_TICKETS|STR_TYPESCORE[0-2]|Mute|STR_MIRRORS|STR_CONTROL|STR_CAMERA|"
        "C\\.active[0-9]+|INT_(SPEED|BRAKE|FUEL|ACC)LEVEL[0-9]+|CarOK[0-9]+STR_COLOR_[RGBA]|"
        "STR_MAPLOCKED[0-2]|isPlayedGameStr|SIGNNUM|(Year|Month|Day|Hour|Minute|Second)_STR|"
        "InitSDKFirst|EU|SureEU|EU_AcceptPersonalizedAds|IsAdsPersonalization|"
        "IsTermsOfServiceAccepted");
    return std::regex_match(key, named);
}

// Checks a dump after a first launch: the start-up rewrites are there, nothing unnamed is.
void ExpectFirstLaunchDump(const std::string& dump) {
    std::istringstream lines(dump);
    std::map<std::string, std::string> entries;  // key -> "KIND\tVALUE"
    for (std::string line; std::getline(lines, line);) {
        // The first raw tab ends the key, because the tool prints a tab inside a key as backslash
        // and t. The line C.active0, tab, string, tab, false gives the key C.active0 and keeps the
        // kind and value together.
        auto tab = line.find('\t');
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(tab, std::string::npos) << line;
        entries[line.substr(0, tab)] = line.substr(tab + 1);
    }
    // A missing key is inserted by operator[] with an empty value, which fails the comparison.
    // These four keys all fit IsNamedKey, so the loop below doesn't report them a second time.
    for (const char* key : {"C.active0", "STR_MAPLOCKED0", "STR_MAPLOCKED1", "STR_MAPLOCKED2"})
        EXPECT_EQ(entries[key], "string\tfalse") << key;
    for (const auto& [key, rest] : entries)
        EXPECT_TRUE(IsNamedKey(key)) << "unexpected key " << key << " = " << rest;
    // Nothing else of the game's own state is written before the player does something.
    for (const char* untouched : {"STR_COINS", "STR_TICKETS", "Mute", "C.active1"})
        EXPECT_EQ(entries.count(untouched), 0u) << untouched;
}

TEST(Executables, FirstLaunchWritesOnlyTheStartUpRewrites) {
    test::TempDir dir{"redline-e2e"};
    const auto data = dir.path() / "profile";  // created by the game
    auto game = RunTool("redline", {"--headless", "--frames", "3", "--data-dir", data.string()});
    ASSERT_EQ(game.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
    // The game has already exited here, so the tool finds the profile free.
    auto dump = RunTool("redline-prefs", {"--data-dir", data.string(), "dump"});
    ASSERT_EQ(dump.exitCode, 0);
    ExpectFirstLaunchDump(dump.out);
}

// A player's start: the terminal stays quiet, every line goes to log.txt in the data
// directory, the local events file is written although no backend is configured, and nothing
// is looked up on the network.
TEST(Executables, APlayersRunLogsToItsFileAndKeepsTheTerminalQuiet) {
    test::TempDir dir{"redline-e2e"};
    const auto data = dir.path() / "profile";
    // Kept beside the profile, not in it, so the profile folder is still the game's to create.
    const auto err = dir.path() / "stderr.txt";
    auto game =
        RunTool("redline", {"--headless", "--frames", "120", "--data-dir", data.string()}, err);
    ASSERT_EQ(game.exitCode, 0);
    // Only problems reach the terminal, and the kit's catalogue, backend and configuration
    // have none on a player's first start.
    std::istringstream terminal(ReadAll(err));
    for (std::string line; std::getline(terminal, line);) {
        EXPECT_TRUE(line.starts_with("W: ") || line.starts_with("E: ")) << line;
        for (const char* quiet : {"SelfAds", "FireBase", "QorinSDK", "InitSDK", "HttpDownload"})
            EXPECT_EQ(line.find(quiet), std::string::npos) << line;
    }
    // Read before the second run, which moves this file to log.txt.1; the last check compares that
    // copy with this text.
    const std::string log = ReadAll(data / "log.txt");
    EXPECT_NE(log.find("InitSDK"), std::string::npos) << log;
    EXPECT_NE(log.find("QorinSDK: 正在使用正式广告"), std::string::npos) << "the release's units";
    EXPECT_NE(log.find("SelfAds: Local Game:"), std::string::npos);
    EXPECT_NE(log.find("UnavailableDisabled"), std::string::npos) << "no backend, no fetch";
    EXPECT_EQ(log.find("FireBase: Fetch"), std::string::npos);
    const std::string events = ReadAll(data / "analytics" / "events.jsonl");
    EXPECT_NE(events.find("\"name\": \"InitSDK\""), std::string::npos) << events;
    // --verbose shows everything on the terminal too; the earlier run's log is kept.
    auto verbose = RunTool(
        "redline", {"--headless", "--frames", "10", "--verbose", "--data-dir", data.string()}, err);
    ASSERT_EQ(verbose.exitCode, 0);
    // The shell empties the error file at the start of each run, so this text comes from the
    // verbose run alone.
    EXPECT_NE(ReadAll(err).find("InitSDK"), std::string::npos);
    EXPECT_EQ(ReadAll(data / "log.txt.1"), log);
}

TEST(Executables, GameStartsOnDefaultsFromADamagedProfile) {
    test::TempDir dir{"redline-e2e"};
    {
        // The inner block closes the stream, which puts the bytes on disk before the game opens
        // the file. They lack the header that starts an SQLite database.
        std::ofstream garbage(dir / "prefs.sqlite", std::ios::binary);
        garbage << std::string(3000, '\x7f');
    }
    const auto err = dir / "stderr.txt";
    auto game =
        RunTool("redline", {"--headless", "--frames", "3", "--data-dir", dir.path().string()}, err);
    ASSERT_EQ(game.exitCode, 0);
    EXPECT_NE(ReadAll(err).find("damaged"), std::string::npos) << ReadAll(err);
    bool kept = false;
    // The part of the name after the prefix isn't fixed, so the folder is searched. rfind with
    // position 0 matches at the start of the name only.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            kept = ReadAll(e.path()) == std::string(3000, '\x7f');
    EXPECT_TRUE(kept);
    ExpectFirstLaunchDump(
        RunTool("redline-prefs", {"--data-dir", dir.path().string(), "dump"}).out);
}

TEST(Executables, PrefsToolEditsAndReadsValues) {
    test::TempDir dir{"redline-e2e"};
    const std::string d = dir.path().string();
    // The rows run in order on one profile, and later rows rely on earlier ones. The dump is
    // expected in key order, not in the order of writing, with tab and newline escaped. The
    // refused writes to K, among them 99999999999, which is above the 32-bit limit of 2147483647,
    // must leave nothing behind, so the last get ends with 1.
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } steps[] = {
        {{"set", "STR_COINS", "int", "2500"}, 0, ""},
        {{"set", "Mute", "string", "true"}, 0, ""},
        {{"set", "Volume", "float", "0.25"}, 0, ""},
        {{"set", "Tab\tKey", "string", "a\nb"}, 0, ""},
        {{"get", "STR_COINS"}, 0, "2500\n"},
        {{"get", "Volume"}, 0, "0.25\n"},
        {{"get", "Nope"}, 1, ""},
        {{"dump"},
         0,
         "Mute\tstring\ttrue\nSTR_COINS\tint\t2500\nTab\\tKey\tstring\ta\\nb\nVolume\tfloat\t0."
         "25\n"},
        {{"set", "STR_COINS", "string", "rich"}, 0, ""},
        {{"get", "STR_COINS"}, 0, "rich\n"},
        {{"delete", "Mute"}, 0, ""},
        {{"delete", "Mute"}, 1, ""},
        {{"get", "Mute"}, 1, ""},
        // Bad usage.
        {{}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{"get"}, 2, ""},
        {{"set", "K", "int", "12x"}, 2, ""},
        {{"set", "K", "int", "99999999999"}, 2, ""},
        {{"set", "K", "float", "nan"}, 2, ""},
        {{"set", "K", "bool", "true"}, 2, ""},
        {{"get", "K"}, 1, ""},
    };
    for (const auto& step : steps) {
        std::vector<std::string> args = {"--data-dir", d};
        args.insert(args.end(), step.args.begin(), step.args.end());
        auto r = RunTool("redline-prefs", args);
        std::string what = step.args.empty() ? "(none)" : step.args[0];
        for (size_t i = 1; i < step.args.size(); ++i)
            what += " " + step.args[i];
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(r.exitCode, step.exitCode) << what;
        EXPECT_EQ(r.out, step.out) << what;
    }
}

TEST(Executables, GameKeepsWhatTheToolWroteAndRejectsBadOptions) {
    test::TempDir dir{"redline-e2e"};
    const std::string d = dir.path().string();
    ASSERT_EQ(RunTool("redline-prefs", {"--data-dir", d, "set", "STR_COINS", "int", "77"}).exitCode,
              0);
    ASSERT_EQ(RunTool("redline", {"--headless", "--frames", "2", "--data-dir", d}).exitCode, 0);
    // The game's start-up rewrites must leave a value it didn't set itself as it was.
    EXPECT_EQ(RunTool("redline-prefs", {"--data-dir", d, "get", "STR_COINS"}).out, "77\n");
    EXPECT_EQ(RunTool("redline", {"--headless", "--frames", "soon", "--data-dir", d}).exitCode, 2);
    EXPECT_EQ(RunTool("redline", {"--headless", "--data-dir"}).exitCode, 2);
}

}  // namespace

namespace {

TEST(Executables, UnusableDataDirectoryGameRunsOnDefaultsToolRefuses) {
    test::TempDir dir{"redline-e2e"};
    // A regular file as the parent makes creating the directory fail for every user, even root,
    // whom permission bits would not stop.
    const auto blocker = dir / "not-a-dir";
    std::ofstream(blocker) << "x";
    const auto bad = (blocker / "profile").string();
    const auto err = dir / "stderr.txt";
    EXPECT_EQ(RunTool("redline", {"--headless", "--frames", "2", "--data-dir", bad}, err).exitCode,
              0);
    EXPECT_NE(ReadAll(err).find("cannot create data directory"), std::string::npos) << ReadAll(err);
    // With the same path the game plays on and returns 0, but a tool asked to write has to report
    // that it couldn't.
    EXPECT_EQ(RunTool("redline-prefs", {"--data-dir", bad, "set", "K", "int", "1"}).exitCode, 3);
    EXPECT_EQ(ReadAll(blocker), "x");
}

}  // namespace
