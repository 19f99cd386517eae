// Engine-layer benchmarks. Heap allocations are counted by replacing the global operator new
// in this executable; benchmarks report them per iteration, and a warm race step must show 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/PreferenceStore.h"

#include "support/CountingNew.h"

namespace {
long long Allocations() {
    return counting::Allocations();
}
}  // namespace

// ---------------------------------------------------------------- physics

namespace {

using namespace engine;

// Counts what a volume hears, without allocating.
class VolumeCounter : public Component {
  public:
    long long enters = 0, exits = 0, stays = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// A race-sized world: a player with 4 trigger volumes, a spawn row 100 units ahead with 16
// spawn volumes, 38 traffic cars on 4 lanes slower than the player and a wall beside the road
// (40 solid colliders, 20 triggers). Cars that fall 60 units behind are deactivated and put
// back on the row, as the pool recycles them, so pairs keep forming and ending.
struct RaceWorld {
    static constexpr float kDt = 0.02f;
    static constexpr float kPlayerSpeed = 25.0f;
    GameObject* player = nullptr;
    GameObject* row = nullptr;
    std::vector<GameObject*> cars;
    std::vector<VolumeCounter*> counters;

    RaceWorld() {
        Engine::Reset();
        const float lanes[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
        player = GameObject::Create("Player");
        player->tag("Player");
        player->AddComponent<Rigidbody>()->velocity({0, 0, kPlayerSpeed});
        auto* playerBox = player->AddComponent<BoxCollider>();
        playerBox->size = {2, 1.5f, 4.5f};
        const Vector3 zones[4][2] = {{{0, 0, 3}, {2, 1.5f, 1.5f}},   // front crash zone
                                     {{0, 0, 0}, {9, 2, 12}},        // near-miss volume
                                     {{-1.2f, 0, 0}, {0.4f, 1, 4}},  // side effect triggers
                                     {{1.2f, 0, 0}, {0.4f, 1, 4}}};
        for (const auto& z : zones)
            AddTrigger(player, z[0], z[1]);

        row = GameObject::Create("SpawnRow");
        row->AddComponent<Rigidbody>()->velocity({0, 0, kPlayerSpeed});
        row->transform().position({0, 0, 100});
        for (int i = 0; i < 16; ++i)
            AddTrigger(row, {lanes[i % 4], 0, static_cast<float>(i / 4) * 6.0f}, {2, 2, 5});

        for (int i = 0; i < 38; ++i) {
            GameObject* car = GameObject::Create("Traffic");
            car->tag("AI");
            car->layer(10);
            car->transform().position({lanes[i % 4], 0, 10.0f + static_cast<float>(i) * 4.0f});
            car->AddComponent<Rigidbody>()->velocity({0, 0, 8.0f + static_cast<float>(i % 7)});
            car->AddComponent<BoxCollider>()->size = {2, 1.5f, 4.5f};
            cars.push_back(car);
        }
        GameObject* wall = GameObject::Create("Wall");
        wall->tag("Wall");
        wall->transform().position({-7, 0, 500});
        wall->AddComponent<BoxCollider>()->size = {0.5f, 2, 1200};
    }
    ~RaceWorld() { Engine::Reset(); }

    void AddTrigger(GameObject* parent, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create("Volume", &parent->transform());
        go->transform().localPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger(true);
        counters.push_back(go->AddComponent<VolumeCounter>());
    }

    void Step() {
        physics::PhysicsWorld::Get().FixedStep(kDt);
        float playerZ = player->transform().position().z;
        for (GameObject* car : cars) {
            Transform& tr = car->transform();
            Vector3 p = tr.position();
            if (p.z < playerZ - 60.0f) {  // back to the pool, then out on the spawn row
                car->SetActive(false);
                tr.position({p.x, p.y, playerZ + 100.0f});
                car->SetActive(true);
            }
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    RaceWorld world;
    for (int i = 0; i < 500; ++i)  // warm: every table at its working size
        world.Step();
    long long before = Allocations();
    for (auto _ : state)
        world.Step();
    long long allocations = Allocations() - before;
    long long enters = 0;
    for (auto* c : world.counters)
        enters += c->enters;
    auto& w = physics::PhysicsWorld::Get();
    state.counters["colliders"] = static_cast<double>(w.colliderCount());
    state.counters["pairs"] = static_cast<double>(w.pairCount());
    state.counters["trigger_enters"] = static_cast<double>(enters);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

void BM_TrafficRays(benchmark::State& state) {
    // Every car casts its two sensor rays (10 units ahead and behind, layers 2, 10 and 13).
    RaceWorld world;
    for (int i = 0; i < 100; ++i)
        world.Step();
    const int mask = (1 << 2) | (1 << 10) | (1 << 13);
    long long before = Allocations();
    long long hits = 0;
    for (auto _ : state) {
        for (GameObject* car : world.cars) {
            Vector3 p = car->transform().position();
            RaycastHit hit;
            hits += Physics::Raycast(p, Vector3::forward(), hit, 10.0f, mask);
            hits += Physics::Raycast(p, Vector3::back(), hit, 10.0f, mask);
        }
    }
    long long allocations = Allocations() - before;  // before the counters map grows
    benchmark::DoNotOptimize(hits);
    state.counters["rays_per_iteration"] = static_cast<double>(world.cars.size() * 2);
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrafficRays);

// Save-now of 10 pending keys on a real on-disk store (WAL, synchronous=FULL): one
// transaction and the fsync that makes it durable, as a flushing setter pays it.
void BM_PrefsSaveTenKeys(benchmark::State& state) {
    char pattern[] = "/tmp/redline-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        auto store = PreferenceStore::Open(dir);
        std::vector<std::string> keys;
        for (int i = 0; i < 10; ++i)
            keys.push_back("INT_SPEEDLEVEL" + std::to_string(i));
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (const auto& key : keys)
                store->SetInt(key, round);
            state.ResumeTiming();
            if (!store->Save())
                state.SkipWithError("save failed");
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSaveTenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
