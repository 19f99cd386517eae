// The logger: lines are made printable, the terminal shows only the chosen levels, and the log
// file keeps the last runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace {

using engine::Log::Escape;

// Well-formed UTF-8 passes through unchanged. Anything that could act on a terminal or is not
// valid text is written out byte by byte as an escape. The last case gives its length, since a
// plain literal would end at the zero byte.
TEST(Log, EscapesControlCharactersAndBytesThatAreNotUtf8) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"plain text", "plain text"},
             {"caf\xc3\xa9 \xe6\xb5\x8b\xe8\xaf\x95", "caf\xc3\xa9 \xe6\xb5\x8b\xe8\xaf\x95"},
             {"a\nb\rc\td", "a\\nb\\rc\\td"},
             {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
             {"bad \xff byte", "bad \\xff byte"},
             {"cut \xe6\xb5", "cut \\xe6\\xb5"},
             {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
             {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
             {std::string("nul\0x", 5), "nul\\x00x"},
         })
        EXPECT_EQ(Escape(c.in), c.out) << c.in;
}

// Escaping happens before a line is handed out, so a sink never has to do it itself.
TEST(Log, LinesReachSinksEscaped) {
    engine::Log::Capture capture;
    engine::Log::Info("name: \x1b]0;pwned\x07");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "name: \\x1b]0;pwned\\x07");
}

TEST(Log, TheFileGetsEveryLineAndKeepsTheLastThreeRuns) {
    const auto dir = std::filesystem::temp_directory_path() / "rl_log_test";
    // Clears what an interrupted earlier run may have left, which would otherwise count as older
    // logs.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "log.txt").string();
    engine::Log::Capture quiet;  // keeps the terminal out of it
    // Each OpenFile pushes the older logs one suffix further. With three kept, the fourth run
    // drops run 1 and leaves runs 4, 3 and 2.
    for (int run = 1; run <= 4; ++run) {
        ASSERT_TRUE(engine::Log::OpenFile(path, 3));
        engine::Log::Info("run " + std::to_string(run));
        engine::Log::Warning("warned " + std::to_string(run));
        engine::Log::CloseFile();
    }
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(read(path), "run 4\nW: warned 4\n");
    EXPECT_EQ(read(path + ".1"), "run 3\nW: warned 3\n");
    EXPECT_EQ(read(path + ".2"), "run 2\nW: warned 2\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    // Switched off, the logger writes nothing at all, file included.
    ASSERT_TRUE(engine::Log::OpenFile(path, 3));
    engine::Log::enabled(false);
    engine::Log::Error("hidden");
    // The switch outlives this test, so it must be back on for those that follow.
    engine::Log::enabled(true);
    engine::Log::CloseFile();
    // Empty rather than holding run 4, because opening had already started a new file.
    EXPECT_EQ(read(path), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
