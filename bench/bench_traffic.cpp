// The traffic side of a race step on the real road content: a player driving at 108 km/h on a
// free map (traffic touches but never ends the run), the spawn row keeping the road at its cap of
// 15 cars from a pool of 16, the police car chasing, every trigger live. Reports the cost per
// physics step and the heap allocations per step once the pool is warm (global operator new is
// counted here).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "content/RoadContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "savedstate/MapManager.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"
#include "traffic/SpawnParent.h"
#include "traffic/Types.h"

#include "support/CountingNew.h"

namespace {

constexpr float kStep = 0.02f;

// Moves the player at its speed and runs the race controller's bookkeeping, as the driver
// input and the race set-up do.
class Driver : public engine::Component {
  public:
    LineCarControl* car = nullptr;
    void FixedUpdate() override {
        car->transform().Translate(engine::Vector3::forward() * (car->speed * kStep));
        GameMgr::Instance->GameUpdate();
    }
};

struct TrafficWorld {
    std::unique_ptr<MapManager> maps;
    std::unique_ptr<GameMgr> mgr;
    content::RoadBuild road;
    LineCarControl* player = nullptr;

    TrafficWorld() {
        engine::Engine::Reset();
        engine::Random::InitState(3);
        maps = std::make_unique<MapManager>();
        maps->currentMap = &maps->mapList[0];
        maps->currentMap->type = Map::Type::No;
        mgr = std::make_unique<GameMgr>();
        engine::Engine::Get().RegisterScene(1, "Play0", [this] {
            road = content::BuildRoad(nullptr, 0);
            engine::Engine::BuildBatch batch;
            engine::GameObject* root = engine::GameObject::Create("PlayerCar");
            root->tag(Tag::Player);
            root->layer(RaceLayers::Player);
            root->transform().position(road.playerStart);
            root->AddComponent<engine::Rigidbody>();
            auto* body = root->AddComponent<engine::BoxCollider>();
            body->size = {1.9f, 1.4f, 4.5f};
            body->center = {0, 0.7f, 0};
            engine::GameObject* shell = engine::GameObject::Create("Body", &root->transform());
            engine::GameObject* front = engine::GameObject::Create("Front", &shell->transform());
            content::AddFrontCrashZone(front->transform(), 4.5f, 1.9f);
            content::AddEffectTriggers(root->transform(), 4.5f, 1.9f);
            player = root->AddComponent<LineCarControl>();
        });
        engine::Engine::Get().LoadSceneNow("Play0");
        mgr->lineCarControl = player;
        mgr->spawnParent = road.spawnParent;
        mgr->spawnParentTemp = player->transform().position();
        road.pool->Init(content::TrafficTemplates());
        content::RegisterPoliceCar();
        engine::GameObject* police = engine::Resources::LoadPrefab("PoliceCar")->Instantiate();
        auto* pc = police->GetComponent<PoliceCar>();
        pc->road = road.roads;
        pc->roadWays = road.roadWay;
        pc->player = player;
        pc->transform().position(road.playerStart + engine::Vector3{0, 0, -20});
        engine::GameObject::Create("Driver")->AddComponent<Driver>()->car = player;
        player->speed = 30.0f;
        mgr->start = true;
        for (int i = 0; i < 3000; ++i)  // 60 s: the pool is warm and the cap reached
            Step();
    }
    ~TrafficWorld() { engine::Engine::Reset(); }
    void Step() { engine::Engine::Get().Tick(kStep); }
};

void BM_TrafficStep(benchmark::State& state) {
    TrafficWorld world;
    long long steps = 0;
    const long long before = counting::Allocations();
    size_t cars = 0;
    for (auto _ : state) {
        world.Step();
        cars += PoolW::Instance->caraiActive.size();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(steps);
    state.counters["cars_on_road"] = static_cast<double>(cars) / static_cast<double>(steps);
}
BENCHMARK(BM_TrafficStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
