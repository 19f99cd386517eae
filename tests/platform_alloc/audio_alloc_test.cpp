// The audio system's frame work allocates nothing once warm: moving 3D sources, Doppler, loops,
// one-shots replayed within their slots, a recording-free headless backend.
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Drives 24 looping 3D sources and checks that their frame work makes no allocation. Each car's
// Driver moves it forward every update and replays a short shot on its own AudioSource every
// seventh one. The test builds the scene, runs warm-up frames and only then counts.
struct Driver : Component {
    AudioClipPtr shot;
    int frames = 0;
    void Update() override {
        transform().Translate({0, 0, 30 * Time::deltaTime()});
        if (++frames % 7 == 0)
            GetComponent<AudioSource>()->PlayOneShot(shot, 0.5f);
    }
};

TEST(Allocation, AudioFramesAllocateNothingOnceWarm) {
    Engine::Reset();
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    auto loop = Synth::Sawtooth("engine", 80, 0.5f, 0.5f, 8000);
    auto shot = Synth::Noise("ZQ", 0.05f, 0.5f, 3, 8000);
    for (int i = 0; i < 24; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        car->transform().position({float(i % 4) * 3, 0, float(i) * 10});
        auto* s = car->AddComponent<AudioSource>();
        s->clip(loop);
        s->loop(true);
        s->spatialBlend(1);
        s->minDistance(5);
        s->Play();
        car->AddComponent<Driver>()->shot = shot;
    }
    // 120 updates give each car 17 shots, so the one-shot path has been used before counting
    // starts.
    Engine::Get().RunFrames(120);
    alloctest::allocations = 0;
    alloctest::counting = true;
    Engine::Get().RunFrames(600);
    // Counting stops before the check so that only the frames themselves are measured.
    alloctest::counting = false;
    EXPECT_EQ(alloctest::allocations.load(), 0);
    Engine::Reset();
}

}  // namespace
