/*
 * Generates audio clips from formulas and reshapes them in place. The generators get a zero-filled
 * clip of the right length from one helper and write one value per sample; the plain tones share a
 * single oscillator loop and differ only in the wave function they pass. The editing functions
 * then scale, fade or add samples directly. Neither adding nor scaling limits the result, so Clip
 * belongs after them, once the sums are final.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::Synth {

namespace {
constexpr double kTau = 6.283185307179586;

// A rate of zero or less becomes kDefaultRate, so later divisions by the clip's frequency are
// valid. Negative lengths give an empty clip; 0.5 s at 44100 gives 22050 samples.
AudioClipPtr Make(std::string name, float seconds, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = rate > 0 ? rate : kDefaultRate;
    double n = std::max(0.0, double(seconds)) * clip->frequency;
    clip->samples.assign(static_cast<size_t>(std::lround(n)), 0.0f);
    return clip;
}

// Phase is counted in cycles, so `wave` receives a value from 0 up to 1. At 441 Hz and 44100
// samples per second the step is 0.01, one cycle per 100 samples.
template <class Wave>
AudioClipPtr Periodic(std::string name, float hz, float seconds, float amplitude, int rate,
                      Wave wave) {
    auto clip = Make(std::move(name), seconds, rate);
    // Uses the clip's frequency, not `rate`, because Make may have replaced it.
    double phaseStep = double(hz) / clip->frequency;
    double phase = 0;
    for (auto& s : clip->samples) {
        s = amplitude * float(wave(phase));
        phase += phaseStep;
        // Wrapping keeps precision in long clips, and Square and Sawtooth depend on the 0..1
        // range.
        phase -= std::floor(phase);
    }
    return clip;
}
}  // namespace

AudioClipPtr Silence(std::string name, float seconds, int rate) {
    return Make(std::move(name), seconds, rate);
}

AudioClipPtr Sine(std::string name, float hz, float seconds, float amplitude, int rate) {
    return Periodic(std::move(name), hz, seconds, amplitude, rate,
                    [](double p) { return std::sin(kTau * p); });
}

AudioClipPtr Square(std::string name, float hz, float seconds, float amplitude, int rate) {
    return Periodic(std::move(name), hz, seconds, amplitude, rate,
                    [](double p) { return p < 0.5 ? 1.0 : -1.0; });
}

AudioClipPtr Sawtooth(std::string name, float hz, float seconds, float amplitude, int rate) {
    return Periodic(std::move(name), hz, seconds, amplitude, rate,
                    [](double p) { return 2.0 * p - 1.0; });
}

AudioClipPtr Sweep(std::string name, float fromHz, float toHz, float seconds, float amplitude,
                   int rate) {
    auto clip = Make(std::move(name), seconds, rate);
    size_t n = clip->samples.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last sample exactly at `toHz`; a one-sample clip would
        // otherwise divide by zero.
        double t = n > 1 ? double(i) / double(n - 1) : 0.0;
        double hz = fromHz + (toHz - fromHz) * t;
        clip->samples[i] = amplitude * float(std::sin(kTau * phase));
        // Summing the phase step by step keeps the wave continuous while the pitch changes.
        phase += hz / clip->frequency;
        phase -= std::floor(phase);
    }
    return clip;
}

AudioClipPtr Noise(std::string name, float seconds, float amplitude, std::uint32_t seed, int rate) {
    auto clip = Make(std::move(name), seconds, rate);
    // Xorshift maps zero to zero forever, so seed 0 is replaced and sounds the same as seed 1.
    std::uint32_t x = seed ? seed : 1;
    for (auto& s : clip->samples) {
        // xorshift32: cheap, repeatable, good enough for hiss and crashes.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = amplitude * (float(x) / 2147483648.0f - 1.0f);
    }
    return clip;
}

void ApplyEnvelope(AudioClip& clip, const Envelope& env) {
    size_t n = clip.samples.size();
    if (n == 0)
        return;
    double rate = clip.frequency;
    // Stage lengths in samples. A zero-length attack or decay never has its branch taken, which
    // also avoids dividing by zero.
    double a = std::max(0.0f, env.attack) * rate, d = std::max(0.0f, env.decay) * rate;
    double r = std::max(0.0f, env.release) * rate;
    double releaseStart = std::max(0.0, double(n) - r);
    float sustain = Mathf::Clamp01(env.sustain);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i);
        float level;
        if (t < a)
            level = float(t / a);
        else if (t < a + d)
            level = 1.0f + (sustain - 1.0f) * float((t - a) / d);
        else
            level = sustain;
        // Release multiplies the level reached so far, so it may overlap attack or decay. With r =
        // 100 the last sample is scaled by 1/100, not by zero.
        if (t >= releaseStart && r > 0)
            level *= float((double(n) - t) / r);
        clip.samples[i] *= level;
    }
}

void SmoothLoopEnds(AudioClip& clip, float seconds) {
    size_t n = clip.samples.size();
    // Capped at half the clip so the two ramps never overlap. The outermost samples become zero,
    // so the seam joins silence to silence.
    auto fade = std::min(n / 2, static_cast<size_t>(std::max(0.0f, seconds) * clip.frequency));
    for (size_t i = 0; i < fade; ++i) {
        float k = float(i) / float(fade);
        clip.samples[i] *= k;
        clip.samples[n - 1 - i] *= k;
    }
}

void Gain(AudioClip& clip, float factor) {
    for (auto& s : clip.samples)
        s *= factor;
}

void MixInto(AudioClip& clip, const AudioClip& other, float atSeconds, float gain) {
    if (other.frequency != clip.frequency || other.samples.empty())
        return;
    auto start = static_cast<size_t>(std::max(0.0f, atSeconds) * clip.frequency);
    // Grows with silence: 100 samples added at position 50 of a 120-sample clip make it 150 long.
    if (clip.samples.size() < start + other.samples.size())
        clip.samples.resize(start + other.samples.size(), 0.0f);
    for (size_t i = 0; i < other.samples.size(); ++i)
        clip.samples[start + i] += other.samples[i] * gain;
}

void Clip(AudioClip& clip) {
    for (auto& s : clip.samples)
        s = Mathf::Clamp(s, -1.0f, 1.0f);
}

}  // namespace engine::Synth
