// redline-sim: runs one race headless on the virtual clock, as fast as the machine allows,
// through the game's own scenes, and writes the results into the saved state as the game does.
// Prints one JSON object with the run's figures.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "common/Options.h"
#include "common/StartUp.h"
#include "content/CarModels.h"
#include "content/Content.h"
#include "content/SelfAdsPictures.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "race/GameContext.h"
#include "race/sim/HeadlessRace.h"

namespace {

void PrintUsage() {
    std::cout
        << "usage: redline-sim [--data-dir DIR] [--map 0|1|2] [--mode One|Two|Timer|No]\n"
           "                   [--car 0..10] [--levels S,B,F,A] [--seconds T] [--seed N]\n"
           "                   [--drive none|throttle|brake|boost|weave] [--continue]\n"
           "                   [--trace FILE]\n"
           "  --levels S,B,F,A  upgrade levels (0..3) written to the car before the race\n"
           "  --seconds T       game seconds to race after the count-down (default 60)\n"
           "  --drive           what the driver does: nothing, full throttle, brake, throttle\n"
           "                    with boost whenever the tank is full, or the weaving autopilot\n"
           "  --continue        after a crash, grant the continue once\n"
           "  --trace FILE      CSV with one row per physics step\n";
}

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used != s.size() || v < lo || v > hi)
            return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        const double v = std::stod(s, &used);
        if (used != s.size() || !(v > 0) || v > 1e6)
            return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseLevels(const std::string& s, std::array<int, 4>& out) {
    std::stringstream in(s);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
        long long v = 0;
        if (i >= 4 || !ParseInt(part, 0, 3, v))
            return false;
        out[static_cast<size_t>(i++)] = static_cast<int>(v);
    }
    return i == 4;
}

// Reads the simulator's own options from what the shared parser left over.
bool ParseSimOptions(const std::vector<std::string>& args, race::sim::RaceOptions& o,
                     std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--continue") {
            o.grantContinue = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument \"" + a + "\"";
            return false;
        }
        const std::string& v = args[++i];
        long long n = 0;
        // Each option names what it accepts when the value does not fit.
        auto fail = [&](const char* expected) {
            error = a + " must be " + expected;
            return false;
        };
        if (a == "--map") {
            if (!ParseInt(v, 0, 2, n))
                return fail("0, 1 or 2");
            o.map = static_cast<int>(n);
        } else if (a == "--mode") {
            if (!race::sim::ParseMode(v, o.mode))
                return fail("One, Two, Timer or No");
        } else if (a == "--car") {
            if (!ParseInt(v, 0, 10, n))
                return fail("0..10");
            o.car = static_cast<int>(n);
        } else if (a == "--levels") {
            std::array<int, 4> levels{};
            if (!ParseLevels(v, levels))
                return fail("S,B,F,A with each level 0..3");
            o.levels = levels;
        } else if (a == "--seconds") {
            if (!ParseSeconds(v, o.seconds))
                return fail("a positive number of seconds");
        } else if (a == "--seed") {
            if (!ParseInt(v, 0, 4294967295LL, n))
                return fail("0..4294967295");
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--drive") {
            if (!race::sim::ParseDrive(v, o.drive))
                return fail("none, throttle, brake, boost or weave");
        } else if (a == "--trace") {
            o.tracePath = v;
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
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
    race::sim::RaceOptions race;
    if (!ParseSimOptions(options.rest, race, error)) {
        std::cerr << "redline-sim: " << error << "\n";
        PrintUsage();
        return 2;
    }
    options.headless = true;
    // The run's results go into the saved state, so an unusable profile is refused here
    // (the game itself would play on defaults).
    if (!app::OpenProfile(options, error)) {
        std::cerr << "redline-sim: " << error << "\n";
        return 1;
    }
    // The race scene is entered directly, as the map screen would leave the menu: the managers
    // the menu scene's bootstrap would have made are made here, and the menu scene (with its
    // advertising and network start-up) is skipped.
    engine::Settings::LoadGame(app::AssetsDir(), engine::DataDir::Path());
    content::DrawPictures(false);  // nobody sees them in a headless run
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
    app::Shutdown();
    std::cout << json << "\n";
    return 0;
}
