// What the headless mixer records: silence for muted sources, pitch that changes frequency,
// panning that moves the sound between the channels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// At this rate one 0.02 s frame is 160 samples per channel.
constexpr int kRate = 8000;
constexpr double kFrame = 0.02;

struct Channels {
    std::vector<float> left, right;
};

// Samples come as left, right, left, right; an odd one at the end is ignored.
Channels Split(const std::vector<float>& interleaved) {
    Channels c;
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        c.left.push_back(interleaved[i]);
        c.right.push_back(interleaved[i + 1]);
    }
    return c;
}

float Rms(const std::vector<float>& v) {
    double sum = 0;
    for (float s : v)
        sum += double(s) * s;
    return v.empty() ? 0.0f : float(std::sqrt(sum / double(v.size())));
}

// Counts a step from below zero to zero or above, which happens once per cycle of a sine. A start
// at zero is not counted, hence the tolerance of one in the tests.
int UpwardZeroCrossings(const std::vector<float>& v) {
    int n = 0;
    for (size_t i = 1; i < v.size(); ++i)
        n += (v[i - 1] < 0 && v[i] >= 0) ? 1 : 0;
    return n;
}

class MixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        // Without a listener the sources would have no gain, and the recording would be silent.
        GameObject::Create("ear")->AddComponent<AudioListener>();
        AudioSystem::Get().headless()->StartRecording(kRate);
        source = GameObject::Create("src")->AddComponent<AudioSource>();
        source->clip(Synth::Sine("tone", 100, 1.0f, 1.0f, kRate));
        source->loop(true);
    }
    void TearDown() override { Engine::Reset(); }
    Channels Record(double seconds) {
        // Rounded, not cut: 0.5 / 0.02 must give 25 frames even if the division lands just below.
        Engine::Get().RunFrames(int(std::lround(seconds / kFrame)), kFrame);
        return Split(AudioSystem::Get().headless()->recorded());
    }
    AudioSource* source = nullptr;
};

TEST_F(MixTest, RecordsRealTimeWorthOfSamples) {
    source->Play();
    Channels c = Record(0.5);
    // 25 frames of 160 samples make 4000, half of the rate.
    EXPECT_EQ(c.left.size(), size_t(kRate / 2));
    // A full-scale sine at the centre: each side carries 0.707 of it, RMS 0.5.
    EXPECT_NEAR(Rms(c.left), 0.5f, 0.01f);
    EXPECT_NEAR(Rms(c.right), 0.5f, 0.01f);
    // 100 Hz for half a second is 50 cycles.
    EXPECT_NEAR(UpwardZeroCrossings(c.left), 50, 1);
}

TEST_F(MixTest, MutedSourceIsSilent) {
    source->mute(true);
    source->Play();
    Channels c = Record(0.2);
    // Exact zero, not nearly zero: a muted source must add nothing at all.
    EXPECT_EQ(Rms(c.left), 0.0f);
    EXPECT_EQ(Rms(c.right), 0.0f);
}

TEST_F(MixTest, DoublePitchDoublesTheFrequency) {
    source->pitch(2);
    source->Play();
    Channels c = Record(0.5);
    // The 100 Hz tone at pitch 2 sounds as 200 Hz, so 100 cycles fit in the half second.
    EXPECT_NEAR(UpwardZeroCrossings(c.left), 100, 1);
}

TEST_F(MixTest, SourceToTheRightIsLouderOnTheRight) {
    source->transform().position({10, 0, 0});
    source->spatialBlend(1);
    // At distance 10 the source is inside this minimum, so distance takes nothing away and panning
    // alone decides the levels.
    source->minDistance(20);
    source->Play();
    Channels c = Record(0.2);
    EXPECT_LT(Rms(c.left), 0.01f);
    // 0.707 is the RMS of a full-scale sine, so the right side carries the whole sound.
    EXPECT_NEAR(Rms(c.right), 0.707f, 0.01f);
}

TEST_F(MixTest, OneOffClipEndsInTheMix) {
    source->clip(Synth::Sine("blip", 100, 0.1f, 1.0f, kRate));
    source->loop(false);
    source->Play();
    Channels c = Record(0.3);
    // The clip ends at sample 800 and the tail starts at 1600, well clear of the end; the
    // recording runs to 2400.
    std::vector<float> tail(c.left.begin() + kRate * 2 / 10, c.left.end());
    EXPECT_GT(Rms(std::vector<float>(c.left.begin(), c.left.begin() + kRate / 10)), 0.3f);
    EXPECT_EQ(Rms(tail), 0.0f);
}

}  // namespace
