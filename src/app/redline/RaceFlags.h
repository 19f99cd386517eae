#pragma once
// The race-situation flags of the windowed game (--scene PlayN with --drive, --seed, --car,
// --mode), shared in meaning with redline-sim: a scripted driver or a seed shows any race
// situation on screen, for screenshots, recordings and frame-time runs.

#include <memory>
#include <string>
#include <vector>

#include "race/sim/HeadlessRace.h"

namespace app {

struct RaceFlags {
    bool any = false;  // one of the flags was given
    race::sim::RaceOptions options;
};

// Takes the flags out of args; false with `error` for a bad value.
bool ParseRaceFlags(std::vector<std::string>& args, RaceFlags& out, std::string& error);
// The map of a race scene name ("Play1" -> 1), or -1.
int MapOfScene(const std::string& scene);

}  // namespace app
