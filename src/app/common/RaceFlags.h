#pragma once
// The race-situation flags, one parser for every executable that takes them: redline-sim races
// with them, the windowed game shows the same situation on screen (--scene PlayN with --drive,
// --seed, --car, --mode). Each flag names what it accepts when a value does not fit, and a
// number is a plain run of decimal digits in both ("+3", " 3", "3.0" and "0x3" are refused).

#include <string>
#include <vector>

#include "race/sim/HeadlessRace.h"

namespace app {

// The flags an executable serves, as a bit set.
enum RaceFlag : unsigned {
    kFlagMap = 1u << 0,       // --map 0|1|2
    kFlagMode = 1u << 1,      // --mode One|Two|Timer|No
    kFlagCar = 1u << 2,       // --car 0..10
    kFlagLevels = 1u << 3,    // --levels S,B,F,A
    kFlagSeconds = 1u << 4,   // --seconds T
    kFlagSeed = 1u << 5,      // --seed N
    kFlagDrive = 1u << 6,     // --drive none|throttle|brake|boost|weave|cautious|tilt|wheel
    kFlagContinue = 1u << 7,  // --continue
    kFlagTrace = 1u << 8,     // --trace FILE
};

struct RaceFlags {
    std::string first;  // the first race flag given ("--drive"), empty when none was
    race::sim::RaceOptions options;
};

// Takes the flags of `accepted` out of `args`, leaving the others in order; false with
// `error` naming the flag and what it accepts.
bool ParseRaceFlags(std::vector<std::string>& args, unsigned accepted, RaceFlags& out,
                    std::string& error);

// The flags of `accepted` as they would be listed to a user ("--map, --mode, ...").
std::string RaceFlagNames(unsigned accepted);

// The refusal for the first argument no parser took: an option is named as unknown, anything
// else as unexpected; `allowed` lists what the executable takes. Empty when `rest` is empty.
std::string LeftoverError(const std::vector<std::string>& rest, const std::string& allowed);

// The map of a race scene name ("Play1" -> 1), or -1 for any other scene.
// The scenes are "Garage" (the menu) and Play0, Play1, Play2.
int MapOfScene(const std::string& scene);

}  // namespace app
