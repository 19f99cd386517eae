// redline-sim: runs one race headless on the virtual clock, as fast as the machine allows,
// through the game's own scenes, and writes the results into the saved state as the game does.
// Prints one JSON object with the run's figures.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/Options.h"
#include "common/RaceFlags.h"
#include "common/StartUp.h"
#include "content/CarModels.h"
#include "content/Content.h"
#include "content/SelfAdsPictures.h"
#include "content/Sounds.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "race/GameContext.h"
#include "race/sim/HeadlessRace.h"

namespace {

void PrintUsage() {
    std::cout
        << "usage: redline-sim [--data-dir DIR] [--map 0|1|2] [--mode One|Two|Timer|No]\n"
           "                   [--car 0..10] [--levels S,B,F,A] [--seconds T] [--seed N]\n"
           "                   [--drive none|throttle|brake|boost|weave|cautious]\n"
           "                   [--continue] [--trace FILE]\n"
           "  --levels S,B,F,A  upgrade levels (0..3) written to the car before the race\n"
           "  --seconds T       game seconds to race after the count-down (default 60, at most\n"
           "                    1000000)\n"
           "  --drive           what the driver does: nothing, full throttle, brake, throttle\n"
           "                    with boost whenever the tank is full, the weaving autopilot,\n"
           "                    or the cautious one that keeps its lane and brakes\n"
           "  --continue        after a crash, grant the continue once\n"
           "  --trace FILE      CSV with one row per physics step\n";
}

constexpr unsigned kSimFlags = app::kFlagMap | app::kFlagMode | app::kFlagCar | app::kFlagLevels |
                               app::kFlagSeconds | app::kFlagSeed | app::kFlagDrive |
                               app::kFlagContinue | app::kFlagTrace;

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::cerr << "redline-sim: " << error << "\n";
        PrintUsage();
        return 2;
    }
    if (options.help) {
        PrintUsage();
        return 0;
    }
    app::RaceFlags flags;
    if (app::ParseRaceFlags(options.rest, kSimFlags, flags, error))
        error = app::LeftoverError(options.rest,
                                   "--data-dir, " + app::RaceFlagNames(kSimFlags) + ", --help");
    if (!error.empty()) {
        std::cerr << "redline-sim: " << error << "\n";
        PrintUsage();
        return 2;
    }
    const race::sim::RaceOptions& race = flags.options;
    options.headless = true;
    // The run's results go into the saved state, so an unusable profile is refused here
    // (the game itself would play on defaults).
    const app::Profile profile = app::OpenProfile(options);
    if (profile.status != app::kExitOk) {
        std::cerr << "redline-sim: " << profile.error << "\n";
        return profile.status;
    }
    // The race scene is entered directly, as the map screen would leave the menu: the managers
    // the menu scene's bootstrap would have made are made here, and the menu scene (with its
    // advertising and network start-up) is skipped.
    engine::Settings::LoadGame(app::AssetsDir(), engine::DataDir::Path());
    content::DrawPictures(false);      // nobody sees them in a headless run
    content::SynthesizeSounds(false);  // nor hears them
    content::RegisterAllContent();
    GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    race::sim::HeadlessRace run(race);
    if (!run.Start(error)) {
        std::cerr << "redline-sim: " << error << "\n";
        app::Shutdown();
        return 1;
    }
    race::sim::HeadlessLoop::StopOnSignals();  // a stopped run still reports and saves
    run.Run();
    const std::string json = race::sim::ToJson(race, run.Result());
    const bool saved = app::Shutdown(&error);
    std::cout << json << "\n";
    if (!saved) {
        std::cerr << "redline-sim: " << error << "\n";
        return app::kExitProfileUnusable;
    }
    return 0;
}
