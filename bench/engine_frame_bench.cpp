// Cost of the engine's frame loop with a race-sized scene: ~30 objects with per-step and
// per-frame hooks, at a 60 Hz virtual clock (50 physics steps a second).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Times the engine's frame tick, a prefab's create-and-destroy cycle and an activation toggle on
// objects carrying Mover, whose per-frame hooks are empty. BuildScene populates the frame and
// toggle runs, while the prefab run starts from an empty engine. The engine is global, so each
// benchmark resets it before building and again at the end.
struct Mover : Component {
    void FixedUpdate() override { transform().Translate({0, 0, 20 * Time::deltaTime()}); }
    void Update() override {}
    void LateUpdate() override {}
};

// Loops without end and writes through n after each wait, so the int must outlive the coroutine;
// BM_Frame resets the engine while its local is still in scope.
Task Ticker(int* n) {
    for (;;) {
        co_await WaitForSeconds(0.5f);
        ++*n;
    }
}

// Odd-numbered bodies have their Mover disabled and the lights are inactive: 30 objects give 90
// GameObjects with 45 enabled Movers.
void BuildScene(int objects) {
    Engine::Reset();
    for (int i = 0; i < objects; ++i) {
        GameObject* car = GameObject::Create("Car");
        car->AddComponent<Mover>();
        GameObject* body = GameObject::Create("Body", &car->transform());
        body->AddComponent<Mover>()->enabled(i % 2 == 0);
        GameObject::Create("Light", &body->transform())->SetActive(false);
    }
}

void BM_Frame(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)));
    int ticks = 0;
    auto* host = GameObject::Create("Host")->AddComponent<Mover>();
    host->StartCoroutine(Ticker(&ticks));
    Engine::Get().RunFrames(60);
    // Each iteration simulates 1/60 s, so 6000 iterations are 100 simulated seconds; if they take
    // 2 s, the counter reads 50.
    for (auto _ : state)
        Engine::Get().Tick(1.0 / 60.0);
    // Simulated seconds per wall-clock second, for the engine's share of a headless run.
    state.counters["sim_x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    Engine::Reset();
}
BENCHMARK(BM_Frame)->Arg(30)->Arg(300);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Engine::Reset();
    Prefab car("Car", [](GameObject& root) {
        root.AddComponent<Mover>();
        GameObject::Create("Body", &root.transform())->AddComponent<Mover>();
    });
    for (auto _ : state) {
        GameObject* go = car.Instantiate({0, 0, 10}, Quaternion::identity());
        Destroy(go);
        Engine::Get().Tick(1.0 / 60.0);
    }
    Engine::Reset();
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_SetActiveToggle(benchmark::State& state) {
    BuildScene(30);
    GameObject* pooled = GameObject::Create("Pooled");
    pooled->AddComponent<Mover>();
    for (auto _ : state) {
        pooled->SetActive(false);
        pooled->SetActive(true);
    }
    Engine::Reset();
}
BENCHMARK(BM_SetActiveToggle);

}  // namespace

BENCHMARK_MAIN();
