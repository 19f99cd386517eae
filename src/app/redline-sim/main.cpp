// redline-sim: runs one race headless on the virtual clock, as fast as the machine allows,
// through the game's own scenes, and writes the results into the saved state as the game does.
// Prints one JSON object with the run's figures.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "common/Options.h"
#include "common/RaceFlags.h"
#include "common/ScratchDir.h"
#include "common/StartUp.h"
#include "content/CarModels.h"
#include "content/Content.h"
#include "content/SelfAdsPictures.h"
#include "content/Sounds.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "race/GameContext.h"
#include "race/replay/Replay.h"
#include "race/sim/HeadlessRace.h"

namespace {

void PrintUsage() {
    std::cout
        << "usage: redline-sim [--data-dir DIR] [--map 0|1|2] [--mode One|Two|Timer|No]\n"
           "                   [--car 0..10] [--levels S,B,F,A] [--seconds T] [--seed N]\n"
           "                   [--drive none|throttle|brake|boost|weave|cautious|tilt|wheel]\n"
           "                   [--continue] [--trace FILE] [--record FILE]\n"
           "       redline-sim --replay FILE [--trace FILE]\n"
           "  --levels S,B,F,A  upgrade levels (0..3) written to the car before the race\n"
           "  --seconds T       game seconds to race after the count-down (default 60, at most\n"
           "                    1000000)\n"
           "  --drive           what the driver does: nothing, full throttle, brake, throttle\n"
           "                    with boost whenever the tank is full, the weaving autopilot,\n"
           "                    the cautious one that keeps its lane and brakes, or full\n"
           "                    throttle swaying by the tilt or the on-screen wheel\n"
           "  --continue        after a crash, grant the continue once\n"
           "  --trace FILE      CSV with one row per physics step\n"
           "  --record FILE     write a replay of the run (the text form for a name ending\n"
           "                    in .txt, which can be edited by hand)\n"
           "  --replay FILE     race a replay again on a scratch profile (the saved state is\n"
           "                    not touched) and print the figures it raced to\n";
}

// The race flags of an ordinary run. The same mask feeds the parser and the list in the refusal
// message, which keeps the two in step.
constexpr unsigned kSimFlags = app::kFlagMap | app::kFlagMode | app::kFlagCar | app::kFlagLevels |
                               app::kFlagSeconds | app::kFlagSeed | app::kFlagDrive |
                               app::kFlagContinue | app::kFlagTrace;

// Takes "NAME VALUE" out of `args`; false with `error` for a missing value.
bool TakeFileFlag(std::vector<std::string>& args, const char* name, std::string& value,
                  std::string& error) {
    // A flag that is absent is also a success and leaves value untouched, so the caller recognises
    // it by the empty path; that is why an empty file name is refused. One occurrence is taken per
    // call, and a repeated flag stays in args.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = std::string(name) + " needs a file";
            return false;
        }
        value = args[i + 1];
        // The end of the erased range is exclusive, so plus 2 removes the flag and its value. The
        // size check above guarantees that both exist.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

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
    std::string recordPath, replayPath;
    app::RaceFlags flags;
    // The order matters: replayPath must be known before the race flags are parsed, because a
    // replay brings its own race settings and leaves just --trace to be given. The first step that
    // fails sets error and skips the others, and the check below reports it.
    if (TakeFileFlag(options.rest, "--record", recordPath, error) &&
        TakeFileFlag(options.rest, "--replay", replayPath, error) &&
        app::ParseRaceFlags(options.rest, replayPath.empty() ? kSimFlags : app::kFlagTrace, flags,
                            error)) {
        if (!replayPath.empty() && !recordPath.empty())
            error = "--replay and --record cannot be used together";
        else
            error = app::LeftoverError(
                options.rest, replayPath.empty() ? "--data-dir, " + app::RaceFlagNames(kSimFlags) +
                                                       ", --record, --replay, --help"
                                                 : std::string("--replay, --trace, --help"));
    }
    // Reached by a failed step above, by the clash of --replay with --record and by leftover
    // arguments alike. Nothing has been loaded or opened yet.
    if (!error.empty()) {
        std::cerr << "redline-sim: " << error << "\n";
        PrintUsage();
        return 2;
    }
    // Both are declared at this level because they are needed long after the block that fills
    // them: the profile lives in the scratch folder until Shutdown, and the replay is read again
    // for the closing message.
    std::shared_ptr<race::replay::Replay> replay;
    std::unique_ptr<app::ScratchDir> scratch;
    if (!replayPath.empty()) {
        replay = std::make_shared<race::replay::Replay>();
        if (!race::replay::Load(replayPath, *replay, error)) {
            std::cerr << "redline-sim: " << error << "\n";
            return 1;
        }
        scratch = std::make_unique<app::ScratchDir>();
        if (scratch->path.empty()) {
            std::cerr << "redline-sim: cannot make a scratch folder for the replay\n";
            return 1;
        }
        // The next line replaces the options as a whole, so the trace path from the command line
        // is set aside and put back.
        const std::string trace = flags.options.tracePath;
        flags.options = race::sim::OptionsOf(replay);
        flags.options.tracePath = trace;
        // Must happen before OpenProfile, which would otherwise open the player's saved state for
        // the replay.
        options.dataDir = scratch->path;
    }
    // Set after the replay block, whose assignment would overwrite it. In a replay recordPath is
    // empty, so this is false there.
    flags.options.record = !recordPath.empty();
    // A reference, not a copy: the race and the JSON report both read flags.options through it.
    const race::sim::RaceOptions& race = flags.options;
    options.headless = true;
    // The run's results go into the saved state, so an unusable profile is refused here
    // (the game itself would play on defaults).
    const app::Profile profile = app::OpenProfile(options);
    if (profile.status != app::kExitOk) {
        std::cerr << "redline-sim: " << profile.error << "\n";
        return profile.status;
    }
    app::SetUpLog(options, !profile.readOnly);
    // The race scene is entered directly, as the map screen would leave the menu: the managers
    // the menu scene's bootstrap would have made are made here, and the menu scene (with its
    // advertising and network start-up) is skipped.
    engine::Settings::LoadGame(app::AssetsDir(), engine::DataDir::Path());
    content::DrawPictures(false);      // nobody sees them in a headless run
    content::SynthesizeSounds(false);  // nor hears them
    content::RegisterAllContent();
    GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    // Comes after the managers are made and before Start, so that the race begins from the setup
    // stored in the replay.
    if (replay)
        race::sim::PrepareReplayProfile(replay->setup);
    race::sim::HeadlessRace run(race);
    // The profile is open by now, so a failed start has to go through Shutdown before it returns.
    if (!run.Start(error)) {
        std::cerr << "redline-sim: " << error << "\n";
        app::Shutdown();
        return 1;
    }
    race::sim::HeadlessLoop::StopOnSignals();  // a stopped run still reports and saves
    run.Run();
    // The figures are turned into text before Shutdown and printed after it. They are printed even
    // if the recording or the save failed; those failures show on standard error and in the exit
    // status.
    const std::string json = race::sim::ToJson(race, run.Result());
    bool recorded = true;
    std::string recordError;
    // A failure is remembered instead of returned at once, so that Shutdown still gets to save the
    // state.
    if (!recordPath.empty())
        recorded = race::replay::Save(run.Recording(), recordPath, recordError);
    const bool saved = app::Shutdown(&error);
    std::cout << json << "\n";
    // This is a note on standard error and leaves the exit status as it is.
    if (run.Result().replayEndedEarly)
        std::cerr << "redline-sim: the replay is truncated: it ends after frame "
                  << replay->Frames() << ", and the race was played to there\n";
    // When the recording and the save both fail, this one is reported and decides the exit status.
    if (!recorded) {
        std::cerr << "redline-sim: " << recordError << "\n";
        return 1;
    }
    if (!saved) {
        std::cerr << "redline-sim: " << error << "\n";
        return app::kExitProfileUnusable;
    }
    return 0;
}
