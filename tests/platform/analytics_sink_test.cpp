// The analytics sink keeps events while its file cannot be written for a moment, writes them
// in order once it can, and counts and reports what it had to drop beyond its bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/Backend.h"

namespace {

// Gives the event names in file order, one for each line that has a name; other lines are skipped.
std::vector<std::string> Names(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("\"name\": \"");
        // The searched text is 9 characters long. In {"name": "e7"} it is found at 1, the value
        // starts at 10, the closing quote is at 12, and 12 - 1 - 9 leaves 2 characters.
        if (at != std::string::npos)
            out.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    return out;
}

class AnalyticsSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("rl_sink_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "events.jsonl";
        sink.Configure(file);
        sink.SetCollectionEnabled(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // While a directory stands where the file should be, opening it fails.
    void Block() {
        // Events already written are moved aside, not lost, so the order across the gap can be
        // checked later.
        if (std::filesystem::exists(file))
            std::filesystem::rename(file, dir / "aside");
        std::filesystem::create_directories(file);
    }
    void Unblock() {
        // Removes the empty directory first, since a file cannot be renamed onto a directory.
        std::filesystem::remove(file);
        if (std::filesystem::exists(dir / "aside"))
            std::filesystem::rename(dir / "aside", file);
    }

    std::filesystem::path dir, file;
    engine::backend::AnalyticsSink sink;
    engine::Log::Capture log;
};

TEST_F(AnalyticsSinkTest, EventsWaitWhileTheFileCannotBeOpenedAndArriveInOrder) {
    EXPECT_TRUE(sink.LogEvent("e0"));
    Block();
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(sink.LogEvent("e" + std::to_string(i)));
    // e0 went to the file before the block, so just e1 to e50 are waiting.
    EXPECT_EQ(sink.pendingCount(), 50u);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u) << "reported once, not per event";
    Unblock();
    // This event also carries the backlog out: the 50 waiting ones go first, then e51.
    EXPECT_TRUE(sink.LogEvent("e51"));
    EXPECT_EQ(sink.pendingCount(), 0u);
    std::vector<std::string> expected;
    for (int i = 0; i <= 51; ++i)
        expected.push_back("e" + std::to_string(i));
    EXPECT_EQ(Names(file), expected);
    EXPECT_EQ(sink.droppedCount(), 0u);
}

TEST_F(AnalyticsSinkTest, BeyondTheBoundTheOldestAreDroppedCountedAndReported) {
    Block();
    const size_t extra = 7;
    // Seven more than fit, so e0 to e6 are pushed out and e7 becomes the oldest kept.
    for (size_t i = 0; i < engine::backend::AnalyticsSink::kMaxPendingEvents + extra; ++i)
        sink.LogEvent("e" + std::to_string(i));
    EXPECT_EQ(sink.pendingCount(), engine::backend::AnalyticsSink::kMaxPendingEvents);
    EXPECT_EQ(sink.droppedCount(), extra);
    Unblock();
    // Writes the backlog without a new event, which would have added a name to the count below.
    EXPECT_TRUE(sink.Flush());
    const auto names = Names(file);
    ASSERT_EQ(names.size(), engine::backend::AnalyticsSink::kMaxPendingEvents);
    EXPECT_EQ(names.front(), "e" + std::to_string(extra)) << "the newest are kept";
    // The 7 in the text has to match the value of extra.
    EXPECT_TRUE(log.Contains("Analytics: 7 events were dropped", engine::Log::Level::Error));
}

}  // namespace
