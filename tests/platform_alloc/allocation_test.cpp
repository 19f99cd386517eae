// The warm frame loop allocates nothing: hook dispatch, physics steps, task resumption,
// pooled objects switched on and off, systems.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include "AllocationCounter.h"

namespace alloctest {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace alloctest

namespace {
std::atomic<bool>& g_counting = alloctest::counting;
std::atomic<long>& g_allocations = alloctest::allocations;
}  // namespace

// Counting replacements for this test executable (kept apart from the other platform tests so
// the sanitizer's own new/delete checks stay on there); they only count while asked to.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

struct Mover : Component {
    float speed = 10;
    void FixedUpdate() override { transform().Translate({0, 0, speed * Time::deltaTime()}); }
    void Update() override { transform().Rotate({0, 1, 0}); }
    void LateUpdate() override {}
};

struct Pooler : Component {
    GameObject* pooled = nullptr;
    void FixedUpdate() override { pooled->SetActive(!pooled->activeSelf()); }
};

struct StepSystem : System {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

Task Blinker(int* count) {
    for (;;) {
        co_await WaitForSeconds(0.25f);
        ++*count;
        co_await NextFrame();
        co_await WaitForSecondsRealtime(0.1f);
        co_await WaitForEndOfFrame();
    }
}

TEST(Allocation, AWarmFrameLoopAllocatesNothing) {
    Engine::Reset();
    StepSystem system;
    Engine::Get().AddSystem(&system);
    for (int i = 0; i < 30; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        car->AddComponent<Mover>();
        GameObject::Create("Body", &car->transform())->AddComponent<Mover>();
    }
    GameObject* pooled = GameObject::Create("Pooled");
    pooled->AddComponent<Mover>();
    auto* pooler = GameObject::Create("Pool")->AddComponent<Pooler>();
    pooler->pooled = pooled;
    int blinks = 0;
    pooler->StartCoroutine(Blinker(&blinks));

    Engine::Get().RunFrames(120);  // warm: dispatch lists and task slots sized
    g_allocations = 0;
    g_counting = true;
    Engine::Get().RunFrames(600);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // The counter itself works: creating an object mid-run is seen.
    g_counting = true;
    GameObject::Create("Late");
    g_counting = false;
    EXPECT_GT(g_allocations.load(), 0);
    EXPECT_GT(blinks, 10);
    EXPECT_GE(system.steps, 500);
    Engine::Get().RemoveSystem(&system);
    Engine::Reset();
}

}  // namespace
