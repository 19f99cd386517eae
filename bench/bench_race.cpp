// The steady-state race step: the player's car driven by the weave autopilot on a free map
// (nothing ends the run), 15 traffic cars on the road, the police car chasing, and every
// trigger of the car, the traffic and the road live. Reports the cost of one physics step
// (one frame holding exactly one step, as redline-sim runs it) and the heap allocations per
// step, counted by replacing the global operator new in this executable; a warm step must
// allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "content/CarModels.h"
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/sim/HeadlessRace.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"

#include "support/CountingNew.h"

namespace {

// A race set up once per benchmark run and warmed until the pool and the police are busy.
std::unique_ptr<race::sim::HeadlessRace> WarmRace(race::sim::Drive drive) {
    engine::Engine::Reset();
    engine::PlayerPrefs::UseInMemory();
    content::RegisterAllContent();
    GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    race::sim::RaceOptions o;
    o.map = 0;
    o.mode = Map::Type::No;
    o.car = 5;
    o.seed = 42;
    o.seconds = 1e9;
    o.drive = drive;
    auto run = std::make_unique<race::sim::HeadlessRace>(o);
    std::string error;
    if (!run->Start(error)) {
        engine::Log::Error(error);
        return nullptr;
    }
    // A minute of racing: every spawn point has worked, the pool is at its cap, the police
    // has joined, every trigger has fired.
    for (int i = 0; i < 3000 + 150; ++i)
        run->Step();
    return run;
}

void BM_RaceStep(benchmark::State& state) {
    auto run = WarmRace(static_cast<race::sim::Drive>(state.range(0)));
    if (!run) {
        state.SkipWithError("race did not start");
        return;
    }
    long long traffic = 0;
    const long long before = counting::Allocations();
    for (auto _ : state) {
        run->Step();
        traffic +=
            PoolW::Instance ? static_cast<long long>(PoolW::Instance->caraiActive.size()) : 0;
    }
    const long long allocations = counting::Allocations() - before;
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["traffic_on_road"] = static_cast<double>(traffic) / steps;
    GamePlay* play = GamePlay::Instance.get();
    state.counters["police_active"] =
        play && play->policeCar && play->policeCar->gameObject().activeSelf() ? 1 : 0;
}
// Arg: the driver (1 full throttle, 4 the weave autopilot).
BENCHMARK(BM_RaceStep)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The steps callgrind counts: valgrind --tool=callgrind --toggle-collect='*CountedSteps*'
// build/bin/bench_race --count-steps=DRIVE,N gives N steps' instructions.
[[gnu::noinline]] void CountedSteps(race::sim::HeadlessRace& run, int n) {
    for (int i = 0; i < n; ++i)
        run.Step();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        int drive = 0, steps = 0;
        if (std::sscanf(argv[i], "--count-steps=%d,%d", &drive, &steps) == 2 && steps > 0) {
            auto run = WarmRace(static_cast<race::sim::Drive>(drive));
            if (!run)
                return 1;
            CountedSteps(*run, steps);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
