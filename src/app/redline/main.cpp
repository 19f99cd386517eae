// redline: the game. With --headless it runs the headless backends on the virtual clock at
// 60 frames per second of game time, as fast as the machine allows.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>
#include "content/HudPictures.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/Options.h"
#include "common/RaceFlags.h"
#include "common/ScratchDir.h"
#include "common/ScriptRunner.h"
#include "common/StartUp.h"
#include "content/ReplayBar.h"
#include "content/SelfAdsPictures.h"
#include "kit/inspector/KitInspector.h"
#include "platform/core/Engine.h"
#include "platform/services/DataDir.h"
#include "platform/services/Http.h"
#include "race/replay/RaceRecorder.h"
#include "race/sim/HeadlessLoop.h"
#ifdef REDLINE_HAS_DESKTOP
#include "common/ReplayWindow.h"
#include "platform/desktop/DesktopRun.h"
#endif

namespace {

// The step given to the headless loop: 60 frames make one second of game time.
constexpr double kFrameTime = 1.0 / 60.0;

#ifdef REDLINE_HAS_DESKTOP
// The race flags the window accepts. The map is not among them, because it follows from the scene
// name. Parser and refusal message share this mask.
constexpr unsigned kWindowRaceFlags =
    app::kFlagDrive | app::kFlagSeed | app::kFlagCar | app::kFlagMode;
#endif

// What a refusal of an unknown option lists.
std::string AllowedOptions() {
    // The list follows the build, so a refusal does not offer window options where there is no
    // window.
    std::string allowed =
        "--headless, --frames, --data-dir, --script, --kit-inspector, --speed, --help";
#ifdef REDLINE_HAS_DESKTOP
    allowed += ", --replay, --width, --height, --fullscreen, --no-vsync, --fps-cap, --scene, " +
               app::RaceFlagNames(kWindowRaceFlags) +
               ", --screenshot, --record-audio, --after, --bench-frames, --bench-dump";
#endif
    return allowed;
}

#ifdef REDLINE_HAS_DESKTOP
// Why --scene (with the first race flag given, if any) cannot be honoured; empty when it can.
std::string SceneError(const std::string& scene, const std::string& raceFlag) {
    // No scene is fine even with a race flag, since main then falls back to map 0.
    if (scene.empty())
        return {};
    if (scene != "Garage" && app::MapOfScene(scene) < 0)
        return "--scene must be Garage, Play0, Play1 or Play2, not \"" + scene + "\"";
    // The scene is a valid one here but not a race, as with --scene Garage --seed 3, where the
    // seed would have nothing to act on.
    if (!raceFlag.empty() && app::MapOfScene(scene) < 0)
        return raceFlag + " sets up a race: it needs a race scene (--scene Play0, Play1 or " +
               "Play2), not \"" + scene + "\"";
    return {};
}
#endif

// The text is one stream expression with the window options in a conditional part. The lone
// semicolon after that part ends the statement in both builds.
void PrintUsage() {
    std::cout
        << "usage: redline [--headless] [--frames N] [--data-dir DIR]\n"
           "  --headless      run without a window or sound card, 60 frames per second\n"
           "                  of game time as fast as possible\n"
           "  --frames N      end cleanly after N frames (in the window too)\n"
           "  --data-dir DIR  keep the saved game in DIR instead of\n"
           "                  $XDG_DATA_HOME/redline-highway\n"
           "  --script FILE   walk through the game by the script's lines (wait, waitreal,\n"
           "                  click, press, release, key, expect-text, dump, screenshot);\n"
           "                  exit status 1 on a failed expectation, 2 on a missing element\n"
           "  --kit-inspector open the kit inspector at start (ad placements and their units,\n"
           "                  region and consent, the latest analytics events); F2 closes and\n"
           "                  opens it, B / N show or hide the first / second banner\n"
#ifdef REDLINE_HAS_DESKTOP
           "windowed game:\n"
           "  --width W --height H   window size (default 1280x720)\n"
           "  --fullscreen           start full screen (F11 toggles)\n"
           "  --no-vsync             do not wait for the display; --fps-cap N limits\n"
           "  --replay FILE          play a saved race again (its own profile: yours is not\n"
           "                         touched); Space pauses, 1-4 pick 0.5x/1x/2x/4x, C the\n"
           "                         camera, Escape ends; --speed 0.5|1|2|4 starts at\n"
           "                         that speed\n"
           "  --scene NAME           start in that scene (\"Garage\", \"Play0\", \"Play1\",\n"
           "                         \"Play2\")\n"
           "  --drive none|throttle|brake|boost|weave, --seed N, --car 0..10,\n"
           "  --mode One|Two|Timer|No  race situation (as redline-sim) in a race scene,\n"
           "                         Play0 unless --scene names another\n"
           "  --screenshot F.png     save the frame shown after --after S seconds, exit\n"
           "  --record-audio F.wav   record --after S seconds of the game's sound, exit\n"
           "  --bench-frames N       draw N frames (a race on map 0 unless --scene), print frame\n"
           "                         times as JSON, exit\n"
           "  --bench-dump F         with --bench-frames, also write each frame's times and\n"
           "                         draw counts to F, one line a frame\n"
#endif
        ;
}

// Runs frames until --frames is reached, the game quits, the script ends, or SIGINT/SIGTERM
// arrives. The same loop as redline-sim's races, at 60 frames per second of game time.
void RunHeadless(const app::Options& options, app::ScriptRunner* script) {
    // Give the network a little real time per virtual frame, so fetches finish in the run.
    engine::Http::SetFrameWaitMs(10);
    // The loop is paced by the fixed frame time, so a run covers the same game time per frame on a
    // slow machine as on a fast one.
    race::sim::HeadlessLoop loop(kFrameTime);
    // Without --frames there is no limit, and the count is read only when it was given. With
    // --frames 0 no frame is run.
    while (!options.frames || loop.frames() < *options.frames) {
        if (script) {
            // The script acts first and is asked right after whether it has finished, so its end
            // does not cost one more frame.
            script->BeforeFrame();
            if (script->finished())
                break;
        }
        if (!loop.Frame())
            break;
    }
}

// Takes "FLAG FILE" (--script, --replay) out of the arguments left for the executable.
bool TakeFileFlag(std::vector<std::string>& rest, std::string_view flag, std::string& path,
                  std::string& error) {
    // Also serves --speed, whose value is a number instead of a file. An absent flag returns true
    // and leaves path as it was, so callers test for an empty string. Only the first occurrence is
    // taken; a second one stays in rest and is refused later as a leftover.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != flag)
            continue;
        if (i + 1 >= rest.size() || rest[i + 1].empty()) {
            error = std::string(flag) + " needs a file";
            return false;
        }
        path = rest[i + 1];
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
                   rest.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

// Takes a flag without a value out of the arguments; whether it was there.
bool TakeFlag(std::vector<std::string>& rest, std::string_view flag) {
    // Returning straight after the erase matters, since erasing shifts the later elements under
    // the index.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == flag) {
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace

// Works in stages: the command line is checked in full, a replay is loaded, the profile is opened,
// and then the window or the headless loop runs. Mistakes in the options therefore end the program
// before any saved game is touched. Once the profile is open, a normal end goes through finish and
// a race or replay that cannot start calls Shutdown itself.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::cerr << "redline: " << error << "\n";
        PrintUsage();
        return 2;
    }
    if (options.help) {
        PrintUsage();
        return 0;
    }
    std::string scriptPath;
    std::unique_ptr<app::ScriptRunner> script;
    std::string replayPath, speedText;
    // These come out first, because the window's parser and the leftover check further down share
    // the same list. The chain stops at the first flag that lacks its value, with error set.
    if (!TakeFileFlag(options.rest, "--script", scriptPath, error) ||
        !TakeFileFlag(options.rest, "--replay", replayPath, error) ||
        !TakeFileFlag(options.rest, "--speed", speedText, error)) {
        std::cerr << "redline: " << error << "\n";
        PrintUsage();
        return 2;
    }
    // An index into content::kReplaySpeedLabels, not a factor.
    int speedIndex = 1;  // 1x
    if (!speedText.empty()) {
        const auto& labels = content::kReplaySpeedLabels;
        // The label matches with or without its x, so both 2 and 2x select the 2x entry.
        auto it = std::find_if(labels.begin(), labels.end(), [&](const char* l) {
            return speedText == l || speedText + "x" == l;
        });
        // One message covers both mistakes: an unknown speed, and a speed without a replay to
        // apply it to.
        if (it == labels.end() || replayPath.empty()) {
            std::cerr << "redline: --speed goes with --replay and is 0.5, 1, 2 or 4, not \""
                      << speedText << "\"\n";
            PrintUsage();
            return 2;
        }
        speedIndex = static_cast<int>(it - labels.begin());
    }
    // Taken out now so that it does not count as a leftover; it takes effect after the game has
    // started.
    const bool kitInspector = TakeFlag(options.rest, "--kit-inspector");
    if (!scriptPath.empty()) {
        script = std::make_unique<app::ScriptRunner>();
        // Loading the script this early means that a bad one ends the run with status 2 before a
        // profile is opened.
        if (!script->LoadFile(scriptPath, error)) {
            std::cerr << "redline: " << error << "\n";
            return 2;
        }
    }
#ifdef REDLINE_HAS_DESKTOP
    engine::desktop::Options desktop;
    desktop.icon = content::pictures::GameIcon(64);
    app::RaceFlags raceFlags;
    raceFlags.options.seconds = 1e9;  // the window decides when to stop
    // Each parser removes what it knows from options.rest. The scene is checked only if both
    // succeeded, because assigning SceneError's result would otherwise wipe out their message.
    if (engine::desktop::ParseArgs(options.rest, desktop, error) &&
        app::ParseRaceFlags(options.rest, kWindowRaceFlags, raceFlags, error))
        error = SceneError(desktop.scene, raceFlags.first);
    if (!error.empty()) {
        std::cerr << "redline: " << error << "\n";
        PrintUsage();
        return 2;
    }
#endif
    // By now every part that takes options has had its turn, so whatever is left is unknown.
    if (!options.rest.empty()) {
        std::cerr << "redline: " << app::LeftoverError(options.rest, AllowedOptions()) << "\n";
        PrintUsage();
        return 2;
    }
#ifndef REDLINE_HAS_DESKTOP
    if (!options.headless) {
        std::cerr << "redline: the windowed game is not available in this build; "
                     "running headless (pass --headless to silence this note)\n";
    }
#endif

    // A replay races on a profile of its own: the player's is never opened.
    std::shared_ptr<race::replay::Replay> replay;
    // A replay that cannot be loaded does not end the program at once. The reason is kept here,
    // shown in the window, and turned into exit status 1 after the window closes.
    std::string replayRefusal;
    std::unique_ptr<app::ScratchDir> scratch;
    if (!replayPath.empty()) {
#ifdef REDLINE_HAS_DESKTOP
        // The replay file decides the race, so a scene or race flags beside it would contradict
        // it.
        if (options.headless || !raceFlags.first.empty() || !desktop.scene.empty()) {
            std::cerr << "redline: --replay plays in the window, on its own (redline-sim "
                         "--replay races it headless)\n";
            return 2;
        }
#else
        std::cerr << "redline: --replay needs the windowed game (redline-sim --replay races "
                     "it headless)\n";
        return 2;
#endif
        replay = std::make_shared<race::replay::Replay>();
        if (!race::replay::Load(replayPath, *replay, replayRefusal)) {
            std::cerr << "redline: " << replayPath << ": " << replayRefusal << "\n";
            // Load may have filled part of the object. Dropping it makes the window code below
            // take the refusal branch instead of playing it.
            replay.reset();
        }
        // Made for a refused replay as well, so that showing the refusal does not open the
        // player's profile either. From here on, a non-null scratch is also the sign that this run
        // is for a replay.
        scratch = std::make_unique<app::ScratchDir>();
        if (scratch->path.empty()) {
            std::cerr << "redline: cannot make a scratch folder for the replay\n";
            return 1;
        }
        options.dataDir = scratch->path;
    }

    // Installed before start-up, so that a signal arriving during it becomes a stop request, which
    // the window and the headless loop both check.
    race::sim::HeadlessLoop::StopOnSignals();
    if (options.headless)
        content::DrawPictures(false);  // nobody sees them without the window
    const app::Profile profile = scratch ? app::StartReplay(options) : app::StartGame(options);
    if (profile.status != app::kExitOk) {
        std::cerr << "redline: " << profile.error << "\n";
        return profile.status;
    }
    // The last save: a failure is said on standard error and in the exit status.
    auto finish = [](int code) {
        // A failed save replaces whatever code the run ended with, even a script's own failure.
        std::string saveError;
        if (app::Shutdown(&saveError))
            return code;
        std::cerr << "redline: " << saveError << "\n";
        return app::kExitProfileUnusable;
    };
    if (kitInspector) {
        // Asked for on the command line: its keys work too (F2, and B / N for the banners).
        QorinSDK::Inspector::KitInspector::Install(true);
        QorinSDK::Inspector::KitInspector::Open();
    }
#ifdef REDLINE_HAS_DESKTOP
    if (!options.headless) {
        // The script and --frames each put their own condition in place of this one further down,
        // so they have to carry the signal check along.
        desktop.stopRequested = [] { return race::sim::HeadlessLoop::StopRequested(); };
        // A scripted race: the same set-up and drivers as redline-sim, shown in the window.
        std::unique_ptr<race::sim::HeadlessRace> scripted;
        // The frame benchmark measures a race in progress unless told which scene to draw.
        const bool raceFlagGiven = !raceFlags.first.empty();
        // Any explicit choice of scene, race flag or script turns this default off. Naming Play0
        // here is enough to send the run into the scripted race branch below, with the weaving
        // driver.
        if (desktop.benchFrames > 0 && desktop.scene.empty() && !raceFlagGiven && !script) {
            desktop.scene = "Play0";
            raceFlags.options.drive = race::sim::Drive::Weave;
        }
        // Like scripted above, declared outside the branches because the window's callbacks hold a
        // plain pointer to it until Run returns.
        std::unique_ptr<app::ReplayWindow> player;
        if (replay) {
            player = std::make_unique<app::ReplayWindow>(replay);
            if (!player->Start(error)) {
                std::cerr << "redline: " << error << "\n";
                app::Shutdown();
                return 1;
            }
            player->SetSpeed(speedIndex);
            desktop.tick = [p = player.get()](double dt) { p->Tick(dt); };
        } else if (!replayRefusal.empty()) {
            content::BuildReplayRefusal(replayPath, replayRefusal);
        } else if (raceFlagGiven || app::MapOfScene(desktop.scene) >= 0) {
            // MapOfScene gives -1 when no scene was named, so --seed 3 alone becomes map 0.
            raceFlags.options.map = std::max(0, app::MapOfScene(desktop.scene));
            scripted = std::make_unique<race::sim::HeadlessRace>(raceFlags.options);
            // The profile is already open, so a failed start still goes through Shutdown.
            if (!scripted->Start(error)) {
                std::cerr << "redline: " << error << "\n";
                app::Shutdown();
                return 2;
            }
            desktop.scene.clear();  // loaded by the race set-up
            desktop.beforeFrame = [race = scripted.get()](double) { race->DriveFrame(); };
        }
        // Holds the path of a requested screenshot between two callbacks that capture it by
        // reference, so it must stay alive until Run returns.
        std::string shotRequest;
        if (script) {
            // Wraps the hook already set instead of replacing it: in a scripted race the driver
            // acts first and the script second. Without such a race the copy is empty, hence the
            // test before the call.
            auto before = desktop.beforeFrame;
            desktop.beforeFrame = [before, runner = script.get()](double dt) {
                if (before)
                    before(dt);
                runner->BeforeFrame();
            };
            // This one does replace the earlier condition, which is why the signal check is
            // repeated in it.
            desktop.stopRequested = [runner = script.get()] {
                return race::sim::HeadlessLoop::StopRequested() || runner->finished();
            };
            // The script cannot take the picture itself. It leaves the path here and reports
            // success, and the window collects it through takeScreenshot.
            script->screenshot = [&shotRequest](const std::string& path, std::string&) {
                shotRequest = path;
                return true;
            };
            // The exchange empties the request as it hands it over, so one request gives one
            // picture.
            desktop.takeScreenshot = [&shotRequest] { return std::exchange(shotRequest, {}); };
        }
        // Every race the player drives is kept (not a replay's, nor a tool's set race).
        race::replay::RaceRecorder* recorder = nullptr;
        // A null recorder means that this run is not kept, and the window's step and hooks then
        // stay as they are.
        if (!scratch && !scripted)
            recorder = &race::replay::RaceRecorder::Install(engine::DataDir::Path() / "replays");
        if (recorder) {
            desktop.stepMicros = race::replay::kWindowStepMicros;  // steps a replay holds
            // Wrapped last, so the recorder runs after the script has acted for that frame.
            auto before = desktop.beforeFrame;
            desktop.beforeFrame = [before, recorder](double dt) {
                if (before)
                    before(dt);
                recorder->BeforeFrame(dt);
            };
        }
        // The recorder is removed before the save.
        desktop.finalSave = [] {
            race::replay::RaceRecorder::Uninstall();  // the race being driven is kept too
            return app::FinalSaveInWindow();
        };
        if (options.frames) {
            // --frames ends the windowed game as it ends the headless one: after that many
            // frames, through the clean exit that saves.
            auto stop = desktop.stopRequested;
            // The counter lives inside the callback and goes down once per call, so it relies on
            // being asked once a frame. With --frames 3 the first three calls let the game go on
            // and the fourth stops it. An earlier stop condition is asked first and ends the run
            // without counting.
            desktop.stopRequested = [stop, left = *options.frames]() mutable {
                return (stop && stop()) || left-- <= 0;
            };
        }
        int code = engine::desktop::Run(desktop);
        // Runs even if no recorder was installed or finalSave has already removed it, so Uninstall
        // has to accept being called in both cases.
        race::replay::RaceRecorder::Uninstall();
        // Closing the refusal screen is a normal end for the window, but the replay was not
        // played, so the status must not be 0.
        if (!replayRefusal.empty() && code == 0)
            code = 1;
        // A script's failure takes precedence over the window's own code; a script that ended with
        // 0 lets the window's code through.
        return finish(script && script->exitCode() != 0 ? script->exitCode() : code);
    }
#endif
    // Reached with --headless, and in a build without the window whether or not it was given.
    RunHeadless(options, script.get());
    return finish(script ? script->exitCode() : 0);
}
