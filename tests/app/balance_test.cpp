// redline-balance as a designer runs it: a small sweep gives the same results whatever the
// timing, shards merge into the one run's results and report, and every picture the report
// links decodes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

#include "platform/services/ImageCodec.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Wraps an argument in single quotes for the shell. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the tool through the shell with its output discarded, so tests judge it by exit status and
// files. system() returns a wait status, not the exit code, hence the macros; a run that did not
// exit normally gives -1.
int RunBalance(const std::vector<std::string>& args) {
    std::string cmd = Quote(std::string(REDLINE_BIN_DIR) + "/redline-balance");
    for (const auto& a : args)
        cmd += " " + Quote(a);
    cmd += " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two cars, one map, two modes, both styles, two seeds: 16 races of 20 s.
std::vector<std::string> SmallSweep(const fs::path& out) {
    std::vector<std::string> args = {"--races", "2", "--seconds", "20", "--cars", "0,5"};
    for (const char* more : {"--levels", "3", "--maps", "1", "--modes", "One,Timer"})
        args.emplace_back(more);
    for (const char* more : {"--styles", "weave,cautious", "--out"})
        args.emplace_back(more);
    args.push_back(out.string());
    return args;
}

// Takes the list by value, so the extra options go into a copy.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs the small sweep once, with three jobs, and shares its output directory among the tests.
// They read it through One() and write their own runs to sibling directories, so their order does
// not matter.
class BalanceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir("redline-balance");
        // The status is only stored here; each test asserts it first, so a failed sweep fails them
        // all.
        status_ = RunBalance(With(SmallSweep(*dir_ / "one"), {"--jobs", "3"}));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path One() { return *dir_ / "one"; }
    static test::TempDir* dir_;
    static int status_;
};
test::TempDir* BalanceTest::dir_ = nullptr;
int BalanceTest::status_ = -1;

TEST_F(BalanceTest, TheSameSweepTwiceGivesTheSameResults) {
    ASSERT_EQ(status_, 0);
    // Serves as the reference: 16 races and a heading make 17 lines.
    const std::string first = ReadAll(One() / "results.csv");
    // One row per race, and races finish in another order with one job at a time.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1 + 16);
    // One job instead of three changes the order in which races finish, which must not show in the
    // rows or the report.
    ASSERT_EQ(RunBalance(With(SmallSweep(*dir_ / "again"), {"--jobs", "1"})), 0);
    EXPECT_EQ(ReadAll(*dir_ / "again" / "results.csv"), first);
    EXPECT_EQ(ReadAll(*dir_ / "again" / "report.html"), ReadAll(One() / "report.html"));
}

TEST_F(BalanceTest, TwoShardsMergedEqualOneRun) {
    ASSERT_EQ(status_, 0);
    ASSERT_EQ(RunBalance(With(SmallSweep(*dir_ / "part1"), {"--shard", "1/2", "--jobs", "2"})), 0);
    ASSERT_EQ(RunBalance(With(SmallSweep(*dir_ / "part2"), {"--shard", "2/2", "--jobs", "2"})), 0);
    const std::string part1 = ReadAll(*dir_ / "part1" / "results.csv");
    EXPECT_NE(part1, ReadAll(One() / "results.csv"));  // a part holds only its races
    // The second shard is named first, so the merge must restore the row order by itself and not
    // just join the files.
    ASSERT_EQ(RunBalance({"merge", (*dir_ / "part2").string(), (*dir_ / "part1").string(), "--out",
                          (*dir_ / "merged").string()}),
              0);
    EXPECT_EQ(ReadAll(*dir_ / "merged" / "results.csv"), ReadAll(One() / "results.csv"));
    EXPECT_EQ(ReadAll(*dir_ / "merged" / "report.html"), ReadAll(One() / "report.html"));
}

TEST_F(BalanceTest, MergeRefusesPartsOfAnotherSweepOrDamagedRows) {
    ASSERT_EQ(status_, 0);
    // This sweep is valid by itself and must succeed, so the refusal below comes from mixing it
    // with the other one.
    ASSERT_EQ(RunBalance({"--races", "1", "--seconds", "20", "--cars", "0", "--levels", "0",
                          "--maps", "0", "--modes", "No", "--styles", "cautious", "--out",
                          (*dir_ / "other").string()}),
              0);
    EXPECT_EQ(RunBalance({"merge", One().string(), (*dir_ / "other").string(), "--out",
                          (*dir_ / "mixed").string()}),
              1);
    // A row whose mode is not one the game has is refused (it would reach the plot script).
    fs::create_directories(*dir_ / "damaged");
    // The sweep description is copied unchanged, which leaves the edited row as the only reason to
    // refuse.
    fs::copy_file(One() / "sweep.txt", *dir_ / "damaged" / "sweep.txt");
    std::string csv = ReadAll(One() / "results.csv");
    // Only the first Timer field is replaced, so one bad row among good ones must be enough.
    csv = std::regex_replace(csv, std::regex(",Timer,"), ",Timer' ; system 'true' ; ',",
                             std::regex_constants::format_first_only);
    std::ofstream(*dir_ / "damaged" / "results.csv") << csv;
    EXPECT_EQ(RunBalance({"merge", (*dir_ / "damaged").string(), "--out",
                          (*dir_ / "fromdamaged").string()}),
              1);
    // The refusal has to come before a report is written.
    EXPECT_FALSE(fs::exists(*dir_ / "fromdamaged" / "report.html"));
}

TEST_F(BalanceTest, EveryPlotTheReportLinksIsAReadablePicture) {
    ASSERT_EQ(status_, 0);
    const std::string html = ReadAll(One() / "report.html");
    const std::regex img("<img src=\"([^\"]+)\"");
    std::set<std::string> seen;
    // Walks over each image tag; group 1 holds the link, which is relative to the report's
    // directory.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img);
         it != std::sregex_iterator(); ++it) {
        const std::string link = (*it)[1];
        SCOPED_TRACE(link);
        seen.insert(link);
        const std::string bytes = ReadAll(One() / link);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const engine::TexturePtr picture = engine::ImageCodec::Decode(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_GE(picture->width, 400);
        EXPECT_GE(picture->height, 300);
        // Something is drawn: more than a few colours.
        std::set<std::uint32_t> colours;
        // Samples every seventh pixel, 28 bytes apart at four bytes each, packs red, green and
        // blue into one number and ignores alpha. It stops at 50 colours, as 5 are enough to pass.
        for (size_t i = 0; i + 3 < picture->pixels.size() && colours.size() < 50; i += 4 * 7)
            colours.insert(static_cast<std::uint32_t>(picture->pixels[i]) << 16 |
                           static_cast<std::uint32_t>(picture->pixels[i + 1]) << 8 |
                           picture->pixels[i + 2]);
        EXPECT_GE(colours.size(), 5u);
    }
    // A set counts a repeated link once, so five different pictures are needed.
    EXPECT_EQ(seen.size(), 5u);  // coins, score, crashes, near misses, races to afford
}

}  // namespace
