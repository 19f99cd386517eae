// Cost of one audio frame (gain, Doppler, pan and play positions for every source) with the
// race's sound: the player's engine loop, a dozen traffic engines and one-shots going off.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

void BM_AudioFrame(benchmark::State& state) {
    Engine::Reset();
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    auto loop = Synth::Sawtooth("engine", 80, 0.5f, 0.5f, 8000);
    auto shot = Synth::Noise("ZQ", 0.05f, 0.5f, 3, 8000);
    const int sources = int(state.range(0));
    std::vector<AudioSource*> all;
    for (int i = 0; i < sources; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        car->transform().position({float(i % 4) * 3, 0, float(i) * 10});
        auto* s = car->AddComponent<AudioSource>();
        s->clip(loop);
        s->loop(true);
        s->spatialBlend(1);
        s->Play();
        all.push_back(s);
    }
    AudioSystem& audio = AudioSystem::Get();
    int frame = 0;
    for (auto _ : state) {
        for (auto* s : all)
            s->transform().Translate({0, 0, 0.4f});
        if (++frame % 5 == 0)
            all[size_t(frame) % all.size()]->PlayOneShot(shot);
        audio.Step(1.0f / 60, 1.0f / 60);
    }
    Engine::Reset();
}
BENCHMARK(BM_AudioFrame)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
