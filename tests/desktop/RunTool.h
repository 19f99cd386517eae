#pragma once
// Runs one of the project's executables as a child process with extra environment, capturing
// its standard output; for tests of the command-line tools.

#include <string>
#include <vector>

namespace desktoptest {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;  // standard error, when asked for
};

// `program` is a name in the build's bin folder.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   int timeoutSeconds = 120, bool captureErr = false);

}  // namespace desktoptest
