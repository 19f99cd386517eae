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
#include <vector>

#include "content/CarModels.h"
#include "content/Content.h"
#include "content/SelfAdsPictures.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/sim/HeadlessRace.h"
#include "traffic/CarAI.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"
#include "traffic/SpawnCar.h"
#include "traffic/SpawnParent.h"

#include "support/CountingNew.h"

namespace {

// A race as redline-sim runs it (nothing drawn or heard), started on map 0 in the free mode
// with car 5 and seed 42; null (the error logged) when it does not start.
std::unique_ptr<race::sim::HeadlessRace> StartRace(race::sim::Drive drive) {
    engine::Engine::Reset();
    engine::PlayerPrefs::UseInMemory();
    content::DrawPictures(false);
    content::SynthesizeSounds(false);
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
    return run;
}

// A minute of racing: every spawn point has worked, the pool is at its cap, the police has
// joined, every trigger has fired.
template <class Race>
void WarmUp(Race& race) {
    for (int i = 0; i < 3000 + 150; ++i)
        race.Step();
}

// A race set up once per benchmark run and warmed until the pool and the police are busy.
std::unique_ptr<race::sim::HeadlessRace> WarmRace(race::sim::Drive drive) {
    auto run = StartRace(drive);
    if (run)
        WarmUp(*run);
    return run;
}

// Times `race`'s warm steps and reports the heap allocations per step (a warm step allocates
// nothing) and the traffic on the road, on average.
template <class Race>
void TimeSteps(benchmark::State& state, Race& race) {
    long long traffic = 0;
    const long long before = counting::Allocations();
    for (auto _ : state) {
        race.Step();
        traffic +=
            PoolW::Instance ? static_cast<long long>(PoolW::Instance->caraiActive.size()) : 0;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] =
        static_cast<double>(counting::Allocations() - before) / steps;
    state.counters["traffic_on_road"] = static_cast<double>(traffic) / steps;
}

void BM_RaceStep(benchmark::State& state) {
    auto run = WarmRace(static_cast<race::sim::Drive>(state.range(0)));
    if (!run) {
        state.SkipWithError("race did not start");
        return;
    }
    TimeSteps(state, *run);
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

// Cost against the number of cars on the road: the same race with the traffic cap raised to
// the argument, the pool grown to hold that many cars, four more rows of spawn points along
// the road between the player and the far hide volume (copies of the row's own four, so the
// road can hold 60 cars at once), and every spawn point working each step as soon as its
// volume is clear. Bench-only settings; a race never runs like this.
struct Crowd {
    std::unique_ptr<race::sim::HeadlessRace> run;
    std::vector<SpawnCar*> spawns;
    void Step() {
        for (SpawnCar* s : spawns)
            s->restime = 0;
        run->Step();
    }
};

std::unique_ptr<Crowd> CrowdedRace(int cars) {
    auto crowd = std::make_unique<Crowd>();
    crowd->run = StartRace(race::sim::Drive::Weave);
    if (!crowd->run || !GameMgr::Instance || !GameContext::gameContext)
        return nullptr;
    crowd->run->Step();  // the player is placed and the pool filled in the first step
    if (!PoolW::Instance)
        return nullptr;
    PoolW& pool = *PoolW::Instance;
    GameMgr::Instance->aiNum = cars;
    const auto& ais = GameContext::gameContext->ais;
    const std::size_t total = pool.caraiActive.size() + pool.caraiNoActive.size();
    pool.caraiActive.reserve(static_cast<std::size_t>(cars) + total);
    pool.caraiNoActive.reserve(static_cast<std::size_t>(cars) + total);
    for (std::size_t k = total; k < static_cast<std::size_t>(cars) + 2 && !ais.empty(); ++k) {
        engine::GameObject* go = ais[k % ais.size()]->Instantiate();
        go->SetActive(false);
        if (CarAI* car = go->GetComponent<CarAI>())
            pool.caraiNoActive.push_back(car);
    }
    // More rows, placed relative to the row (which runs 100 ahead of the player; traffic is
    // sent home 30 behind the player and 170 ahead of it).
    SpawnParent* row = engine::FindObjectOfType<SpawnParent>();
    if (!row)
        return nullptr;
    const std::vector<SpawnCar*> own = row->spawnCars;
    for (float ahead : {-65.0f, -35.0f, 30.0f, 55.0f}) {
        for (SpawnCar* point : own) {
            const auto* box = point->GetComponent<engine::BoxCollider>();
            if (!box)
                return nullptr;
            engine::GameObject* go =
                engine::GameObject::Create(point->gameObject().name() + "Extra", &row->transform());
            go->transform().localPosition(point->transform().localPosition() +
                                          engine::Vector3{0, 0, ahead});
            auto* copy = go->AddComponent<engine::BoxCollider>();
            copy->center = box->center;
            copy->size = box->size;
            copy->isTrigger(true);
            SpawnCar* extra = go->AddComponent<SpawnCar>();
            extra->way = point->way;
            row->spawnCars.push_back(extra);
        }
    }
    crowd->spawns = row->spawnCars;
    WarmUp(*crowd);
    return crowd;
}

void BM_RaceStepCars(benchmark::State& state) {
    auto crowd = CrowdedRace(static_cast<int>(state.range(0)));
    if (!crowd) {
        state.SkipWithError("race did not start");
        return;
    }
    TimeSteps(state, *crowd);
}
BENCHMARK(BM_RaceStepCars)
    ->Arg(5)
    ->Arg(10)
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->Iterations(5000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The steps callgrind counts: valgrind --tool=callgrind --toggle-collect='*CountedSteps*'
// build/bin/bench_race --count-steps=DRIVE,N gives N steps' instructions, --count-cars=CARS,N
// the same for the crowded race.
[[gnu::noinline]] void CountedSteps(race::sim::HeadlessRace& run, int n) {
    for (int i = 0; i < n; ++i)
        run.Step();
}
[[gnu::noinline]] void CountedCrowdSteps(Crowd& crowd, int n) {
    for (int i = 0; i < n; ++i)
        crowd.Step();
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
        int cars = 0;
        if (std::sscanf(argv[i], "--count-cars=%d,%d", &cars, &steps) == 2 && steps > 0) {
            auto crowd = CrowdedRace(cars);
            if (!crowd)
                return 1;
            CountedCrowdSteps(*crowd, steps);
            std::printf("traffic on the road at the end: %zu\n",
                        PoolW::Instance ? PoolW::Instance->caraiActive.size() : 0);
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
