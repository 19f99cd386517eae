// The reference runs under tests/race/reference: for each line of cases.txt, redline-sim with
// those options must print the same figures (apart from the wall clock) and write the same
// trace, byte for byte, as when the references were made. A change that only means to make
// the game faster must leave them alone; see the README there for when to rewrite them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

const std::string kReferenceDir = std::string(REDLINE_SOURCE_DIR) + "/tests/race/reference";

struct Case {
    std::string name;
    std::string args;
};

std::vector<Case> ReadCases() {
    std::vector<Case> cases;
    std::ifstream in(kReferenceDir + "/cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        cases.push_back({line.substr(0, colon), line.substr(colon + 1)});
    }
    return cases;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string RunCommand(const std::string& cmd, int& status) {
    std::string text;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return text;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        text.append(buf, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

std::string WithoutWallClock(std::string json) {
    json = std::regex_replace(json, std::regex(R"("wall_seconds": [0-9.]+, )"), "");
    return std::regex_replace(json, std::regex(R"("sim_speed": [0-9.]+, )"), "");
}

// Where two texts first differ, as "line N", so a failure names the step that changed.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    const auto line = 1 + std::count(want.begin(), want.begin() + static_cast<long>(i), '\n');
    return "first difference on line " + std::to_string(line);
}

class ReferenceRun : public ::testing::TestWithParam<Case> {};

TEST_P(ReferenceRun, PrintsAndTracesWhatItDidWhenTheReferenceWasMade) {
    const Case& c = GetParam();
    test::TempDir dir;
    const std::string trace = (dir / "trace.csv").string();
    int status = -1;
    const std::string json = RunCommand(std::string(REDLINE_BIN_DIR) + "/redline-sim --data-dir " +
                                            (dir / "data").string() + " " + c.args + " --trace " +
                                            trace + " 2>/dev/null",
                                        status);
    ASSERT_EQ(status, 0) << json;
    const std::string wantJson = ReadFile(kReferenceDir + "/" + c.name + ".json");
    const std::string wantTrace = ReadFile(kReferenceDir + "/" + c.name + ".csv");
    ASSERT_FALSE(wantTrace.empty()) << c.name << ".csv is missing";
    EXPECT_EQ(WithoutWallClock(json), wantJson);
    const std::string gotTrace = ReadFile(trace);
    EXPECT_TRUE(gotTrace == wantTrace)
        << c.name << ".csv: " << FirstDifference(wantTrace, gotTrace);
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceRun, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

}  // namespace
