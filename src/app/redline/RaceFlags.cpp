/*
 * Takes the race flags out of a command line and turns a race scene's name into its map number.
 * ParseRaceFlags walks the arguments once, stores each recognised value in the race options and
 * collects the others in their order. It replaces args at the end, so a failed parse leaves args
 * whole while out may be partly filled.
 */
#include "RaceFlags.h"

#include <charconv>

namespace app {
namespace {

// The whole string has to be a number: 12x and an empty string both fail.
bool ParseNumber(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Five characters leave room for one digit, so Play12 gives -1.
int MapOfScene(const std::string& scene) {
    long long map = -1;
    if (scene.size() == 5 && scene.rfind("Play", 0) == 0 && ParseNumber(scene.substr(4), map))
        return static_cast<int>(map);
    return -1;
}

bool ParseRaceFlags(std::vector<std::string>& args, RaceFlags& out, std::string& error) {
    std::vector<std::string> rest;
    out.options.seconds = 1e9;  // the window decides when to stop
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--drive" && a != "--seed" && a != "--car" && a != "--mode") {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Steps over the value, so that the loop does not see it as an argument of its own.
        const std::string& v = args[++i];
        long long n = 0;
        out.any = true;
        if (a == "--drive") {
            if (!race::sim::ParseDrive(v, out.options.drive)) {
                error = "--drive must be none, throttle, brake, boost or weave";
                return false;
            }
        } else if (a == "--mode") {
            if (!race::sim::ParseMode(v, out.options.mode)) {
                error = "--mode must be One, Two, Timer or No";
                return false;
            }
        } else if (!ParseNumber(v, n) || n < 0 || (a == "--seed" && n > 4294967295LL) ||
                   (a == "--car" && n > 10)) {
            error = a == "--seed" ? "--seed must be 0..4294967295" : "--car must be 0..10";
            return false;
        } else if (a == "--seed") {
            out.options.seed = static_cast<std::uint32_t>(n);
        } else {
            out.options.car = static_cast<int>(n);
        }
    }
    args = std::move(rest);
    return true;
}

}  // namespace app
