// OpenAL playback, checked on a recording made with OpenAL's wave writer: the engine's source
// settings are what ends up in the file. No display needed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "WaveFile.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/OpenAlAudio.h"

namespace desktoptest {
namespace {

using namespace engine;

// Runs engine frames in step with real time (the wave writer mixes in real time).
void RunFor(double seconds) {
    const double step = 1.0 / 60.0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 1; i * step <= seconds; ++i) {
        Engine::Get().Tick(step);
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(i * step)));
    }
}

// One recording per process: OpenAL reads its driver settings once, when it first starts.
TEST(OpenAlRecording, PitchRaisesTheToneAndMuteSilencesIt) {
    Engine::Reset();
    std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                ("redline-audio-" + std::to_string(getpid()) + ".wav");
    desktop::OpenAlAudio audio;
    ASSERT_TRUE(audio.Open(wav.string())) << "OpenAL's wave writer did not open";
    ASSERT_NE(dynamic_cast<desktop::OpenAlBackend*>(&AudioSystem::Get().backend()), nullptr);

    GameObject::Create("Ear")->AddComponent<AudioListener>();
    AudioSource* tone = GameObject::Create("Tone")->AddComponent<AudioSource>();
    tone->clip(Synth::Sine("a440", 440.0f, 1.0f, 0.5f));
    tone->loop(true);
    tone->Play();
    RunFor(0.6);  // pitch 1
    tone->pitch(2.0f);
    RunFor(0.6);  // an octave up
    tone->mute(true);
    RunFor(0.6);
    tone->mute(false);
    tone->Stop();
    RunFor(0.1);
    auto* backend = dynamic_cast<desktop::OpenAlBackend*>(&AudioSystem::Get().backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->activeVoices(), 0) << "a stopped source releases its OpenAL voice";
    audio.Close();
    Engine::Reset();

    Wave w;
    ASSERT_TRUE(ReadWave(wav.string(), w)) << wav;
    std::filesystem::remove(wav);
    ASSERT_EQ(w.sampleRate, 44100);
    double t0 = FirstSound(w);
    ASSERT_GE(t0, 0) << "the recording is silent";
    ASSERT_GT(w.seconds(), t0 + 1.6);

    double low = Frequency(w, t0 + 0.1, t0 + 0.5);
    double high = Frequency(w, t0 + 0.7, t0 + 1.1);
    EXPECT_NEAR(low, 440.0, 25.0);
    EXPECT_NEAR(high / low, 2.0, 0.15) << "pitch 2 plays the tone an octave higher";
    EXPECT_GT(Rms(w, t0 + 0.1, t0 + 0.5), 0.05);
    EXPECT_LT(Rms(w, t0 + 1.3, t0 + 1.7), 0.002) << "a muted source is silent";
}

}  // namespace
}  // namespace desktoptest
