#pragma once
// Command-line options every executable shares (--data-dir DIR) and the game's own
// (--headless, --frames N, --verbose, --debug). Unknown options are left for the executable to
// read.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    bool verbose = false;  // --verbose: every log line on the terminal, not only problems
    bool debug = false;    // --debug: the kit's debug keys are active
    std::optional<long long> frames;  // end cleanly after this many frames
    bool help = false;
    std::vector<std::string> rest;  // everything not recognised, in order
};

// Parses argv; returns false with `error` set on a malformed option (missing or bad value).
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);

}  // namespace app
