/*
 * Reads race flags through one table whose rows pair a flag with its name, its accepted values and
 * a function that stores the value in RaceOptions. ParseRaceFlags looks each argument up in that
 * table, and RaceFlagNames lists names from it, so a new row serves both. The small number readers
 * refuse anything but a complete value within range and write their result only on success.
 * LeftoverError then words the refusal for what no parser claimed.
 */
#include "common/RaceFlags.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

namespace app {
namespace {

constexpr double kMaxSeconds = 1e6;

// A plain run of decimal digits within lo..hi.
bool ParseWhole(const std::string& s, unsigned long long lo, unsigned long long hi,
                unsigned long long& out) {
    // The first character must be a digit, which rules out a sign, a space and an empty string
    // before from_chars sees them.
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return false;
    unsigned long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text left over after the digits fails the pointer test, so "3.0" and "0x3" are refused
    // although both begin with a digit.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// A decimal number of seconds (digits, a point, an exponent), above 0 and at most the cap.
bool ParseSeconds(const std::string& s, double& out) {
    // Checking the first character keeps out "inf" and "nan", which from_chars would accept, as
    // well as negative numbers. ".5" passes.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return false;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || !(v > 0) ||
        v > kMaxSeconds)
        return false;
    out = v;
    return true;
}

// Exactly four levels 0..3 separated by commas, nothing around them.
bool ParseLevels(const std::string& s, std::array<int, 4>& out) {
    std::array<int, 4> levels{};
    size_t start = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const size_t comma = s.find(',', start);
        const bool last = i + 1 == levels.size();
        // The fourth level must have no comma after it and the first three must have one. "1,2,3"
        // fails at the third level and "1,2,3,3," at the fourth.
        if (last != (comma == std::string::npos))
            return false;
        unsigned long long v = 0;
        if (!ParseWhole(s.substr(start, last ? std::string::npos : comma - start), 0, 3, v))
            return false;
        levels[i] = static_cast<int>(v);
        // On the last level comma is npos and this wraps to 0, which is harmless because the loop
        // ends there.
        start = comma + 1;
    }
    out = levels;
    return true;
}

struct FlagRule {
    RaceFlag flag;
    const char* name;
    const char* accepts;  // nullptr for a flag without a value
    // Stores the value in the options and returns false when it does not fit.
    std::function<bool(const std::string&, race::sim::RaceOptions&)> read;
};

const std::vector<FlagRule>& FlagRules() {
    using race::sim::RaceOptions;
    // Built on the first call and shared afterwards. The order of the rows is the order in which
    // RaceFlagNames lists the flags.
    static const std::vector<FlagRule> rules = {
        {kFlagMap, "--map", "0, 1 or 2",
         [](const std::string& v, RaceOptions& o) {
             unsigned long long n = 0;
             // The comma expression stores the number only after ParseWhole has accepted it and
             // makes the whole condition true, even when the stored number is 0.
             return ParseWhole(v, 0, 2, n) && (o.map = static_cast<int>(n), true);
         }},
        {kFlagMode, "--mode", "One, Two, Timer or No",
         [](const std::string& v, RaceOptions& o) { return race::sim::ParseMode(v, o.mode); }},
        {kFlagCar, "--car", "a car number 0..10",
         [](const std::string& v, RaceOptions& o) {
             unsigned long long n = 0;
             return ParseWhole(v, 0, 10, n) && (o.car = static_cast<int>(n), true);
         }},
        {kFlagLevels, "--levels", "four upgrade levels 0..3 as S,B,F,A, such as 1,2,3,3",
         [](const std::string& v, RaceOptions& o) {
             std::array<int, 4> levels{};
             return ParseLevels(v, levels) && (o.levels = levels, true);
         }},
        {kFlagSeconds, "--seconds", "a number of game seconds above 0 and at most 1000000",
         [](const std::string& v, RaceOptions& o) { return ParseSeconds(v, o.seconds); }},
        {kFlagSeed, "--seed", "a whole number 0..4294967295",
         [](const std::string& v, RaceOptions& o) {
             unsigned long long n = 0;
             return ParseWhole(v, 0, UINT32_MAX, n) &&
                    (o.seed = static_cast<std::uint32_t>(n), true);
         }},
        {kFlagDrive, "--drive", "none, throttle, brake, boost, weave, cautious, tilt or wheel",
         [](const std::string& v, RaceOptions& o) { return race::sim::ParseDrive(v, o.drive); }},
        {kFlagContinue, "--continue", nullptr,
         [](const std::string&, RaceOptions& o) { return o.grantContinue = true; }},
        {kFlagTrace, "--trace", "a file to write",
         [](const std::string& v, RaceOptions& o) {
             o.tracePath = v;
             return !v.empty();
         }},
    };
    return rules;
}

}  // namespace

bool ParseRaceFlags(std::vector<std::string>& args, unsigned accepted, RaceFlags& out,
                    std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const FlagRule* rule = nullptr;
        // A known flag outside the accepted set counts as unrecognised: if only --map is accepted,
        // "--seed 5" leaves both words in rest.
        for (const FlagRule& s : FlagRules())
            if ((accepted & s.flag) && a == s.name)
                rule = &s;
        if (!rule) {
            rest.push_back(a);
            continue;
        }
        if (out.first.empty())
            out.first = a;
        std::string value;
        if (rule->accepts) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value: " + rule->accepts;
                return false;
            }
            // The reference a still names the flag after i moves on to the value, so the messages
            // below quote the right one.
            value = args[++i];
        }
        // A flag without a value is read with an empty string, and its reader must return true,
        // because the message below would otherwise use a null accepts. When a flag is repeated,
        // the last value wins.
        if (!rule->read(value, out.options)) {
            error = a + " must be " + rule->accepts + ", not \"" + value + "\"";
            return false;
        }
    }
    // args is replaced only on success; after a failure it is unchanged, though out may already
    // hold earlier flags.
    args = std::move(rest);
    return true;
}

std::string RaceFlagNames(unsigned accepted) {
    std::string names;
    for (const FlagRule& s : FlagRules())
        if (accepted & s.flag)
            names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

std::string LeftoverError(const std::vector<std::string>& rest, const std::string& allowed) {
    if (rest.empty())
        return {};
    const std::string& a = rest.front();
    // A lone "-" is too short to be an option and is reported as an unexpected argument.
    const bool option = a.size() > 1 && a.front() == '-';
    return (option ? "unknown option \"" : "unexpected argument \"") + a + "\"; the options are " +
           allowed;
}

int MapOfScene(const std::string& scene) {
    unsigned long long map = 0;
    // The length check leaves one character after "Play", so "Play12" gives -1, and so does
    // "Play3", which is out of range.
    if (scene.size() == 5 && scene.starts_with("Play") && ParseWhole(scene.substr(4), 0, 2, map))
        return static_cast<int>(map);
    return -1;
}

}  // namespace app
