/*
 * Computes the race's sounds as sample buffers and registers them by path. Each recipe passes a
 * function of time to Make, which samples it at a fixed rate, clamps it and fills the clip. The
 * clips are built once, on first use, and kept in static lists that later registrations reuse.
 * SynthesizeSounds must therefore be called before the first registration or engine loop request:
 * afterwards it still informs the audio system but leaves the built clips as they are.
 */
#include "content/Sounds.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Resources.h"

namespace content {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

// A tiny deterministic noise source, so every build sounds the same.
struct Noise {
    unsigned state = 0x12345u;
    // Steps a linear congruential generator, relying on unsigned wrap-around. Fifteen bits of the
    // state, 0 to 32767, are scaled so that 0 gives -1 and 32767 gives 1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 9) & 0x7FFF) / 16383.5f - 1.0f;
    }
};

bool g_synthesize = true;

engine::AudioClipPtr Make(const std::string& name, float seconds,
                          const std::function<float(float t, Noise& n)>& wave) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = kRate;
    const int count = static_cast<int>(seconds * kRate);
    // The buffer gets its full length before the early return, so a silent clip lasts as long as a
    // synthesised one. A 0.05 s clip has 1102 samples, the fraction being dropped.
    clip->samples.resize(static_cast<size_t>(count));
    if (!g_synthesize)
        return clip;
    Noise noise;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        clip->samples[static_cast<size_t>(i)] = std::clamp(wave(t, noise), -1.0f, 1.0f);
    }
    return clip;
}

// Rises linearly from 0 to 1 over attack, then falls linearly to 0 at length and stays there. With
// attack 0.05 and length 0.8, t = 0.425 gives 1 - 0.375 / 0.75 = 0.5. The 1e-4 floor prevents a
// division by zero when length equals attack.
float Env(float t, float attack, float length) {
    if (t < attack)
        return t / attack;
    return std::max(0.0f, 1.0f - (t - attack) / std::max(1e-4f, length - attack));
}

float Square(float phase) {
    return std::sin(phase) >= 0 ? 1.0f : -1.0f;
}

// Music: a 16-step bass and lead pattern at 120 beats per minute, looping every 8 seconds.
engine::AudioClipPtr Bgm() {
    static const float bass[8] = {55.0f, 55.0f, 65.4f, 65.4f, 49.0f, 49.0f, 73.4f, 61.7f};
    static const float lead[16] = {440, 523, 659, 523, 440, 392, 330, 392,
                                   440, 523, 587, 659, 587, 523, 494, 392};
    return Make("BGM0", 8.0f, [](float t, Noise&) {
        // Two beats a second make 16 beats in the 8 seconds. A lead note lasts one beat and a bass
        // note two: at t = 3.25, beat is 6, inBeat is 0.5, the bass plays entry 3 and the lead
        // entry 6. The envelopes run on inBeat, so their times are in beats, and both reach zero
        // by the end of the beat, which hides the change of note.
        const int beat = static_cast<int>(t * 2.0f);
        const float inBeat = t * 2.0f - static_cast<float>(beat);
        const float b = bass[beat / 2 % 8];
        const float l = lead[beat % 16];
        const float bassV = 0.35f * Square(kTwoPi * b * t) * Env(inBeat, 0.02f, 1.0f);
        const float leadV = 0.2f * std::sin(kTwoPi * l * t) * Env(inBeat, 0.05f, 0.8f);
        const float hat = (inBeat < 0.05f) ? 0.1f * std::sin(kTwoPi * 3000.0f * t) : 0.0f;
        return bassV + leadV + hat;
    });
}

engine::AudioClipPtr Click() {
    return Make("click", 0.05f, [](float t, Noise&) {
        return 0.6f * std::sin(kTwoPi * 1800.0f * t) * Env(t, 0.002f, 0.05f);
    });
}

// Scrape: filtered noise burst.
engine::AudioClipPtr Scrape() {
    return Make("ZQ", 0.35f, [](float t, Noise& n) {
        static float lp = 0;
        lp += 0.3f * (n.Next() - lp);
        return 0.8f * lp * Env(t, 0.01f, 0.35f);
    });
}

// Horns: two detuned square tones.
engine::AudioClipPtr Horn(const char* name, float f0, float seconds) {
    return Make(name, seconds, [f0, seconds](float t, Noise&) {
        // The second tone is 1.26 times the first, 415.8 Hz over 330 Hz. The sum spans -2 to 2, so
        // the factor 0.25 keeps the peak at 0.5.
        const float v = Square(kTwoPi * f0 * t) + Square(kTwoPi * f0 * 1.26f * t);
        return 0.25f * v * Env(t, 0.02f, seconds);
    });
}

// Crash: a noise blast with a falling thump.
engine::AudioClipPtr Crash() {
    return Make("Collsion", 1.2f, [](float t, Noise& n) {
        // Because t also multiplies the falling term, the heard pitch is 90 - 100 * t Hz: 90 at
        // the start, 40 after half a second. The exponential has made it faint by 0.9 s, where the
        // pitch reaches zero.
        const float thump = std::sin(kTwoPi * (90.0f - 50.0f * t) * t) * std::exp(-4.0f * t);
        return 0.6f * n.Next() * std::exp(-3.0f * t) + 0.5f * thump;
    });
}

// Boost: a rising whoosh.
engine::AudioClipPtr Boost() {
    return Make("dq", 1.5f, [](float t, Noise& n) {
        static float lp = 0;
        // A larger k lets more high frequencies through, so raising it from 0.05 to 0.35 brightens
        // the noise as the sound goes on.
        const float k = 0.05f + 0.3f * std::min(1.0f, t / 1.5f);
        lp += k * (n.Next() - lp);
        return 0.7f * lp * Env(t, 0.2f, 1.5f);
    });
}

// Near miss: a bright two-note chime.
engine::AudioClipPtr Chime() {
    return Make("CC", 0.4f, [](float t, Noise&) {
        const float f = t < 0.12f ? 1046.5f : 1568.0f;
        return 0.5f * std::sin(kTwoPi * f * t) * Env(t, 0.005f, 0.4f);
    });
}

// Near miss: air rushing past, a swell of filtered noise.
engine::AudioClipPtr Whoosh() {
    return Make("Whoosh", 0.55f, [](float t, Noise& n) {
        static float lp = 0, band = 0;
        const float swell = std::sin(3.14159265f * std::min(1.0f, t / 0.55f));
        const float k = 0.04f + 0.25f * swell;
        lp += k * (n.Next() - lp);
        band += 0.5f * (lp - band);
        // Subtracting the slower follower removes the low rumble and leaves a middle band.
        // Squaring the swell makes both ends fade in and out gently.
        return 1.6f * (lp - band) * swell * swell;
    });
}

engine::AudioClipPtr MakeEngineLoop(int variant) {
    // Whole cycles of every partial in one second, so the loop joins without a click.
    const float base = 40.0f + 10.0f * static_cast<float>(variant);
    return Make("Engine" + std::to_string(variant), 1.0f, [base](float t, Noise& n) {
        // Rounding keeps the pitch a whole number of hertz, 40, 50 or 60 for the three variants,
        // which the one-second loop depends on.
        const float f = std::round(base);
        float v = 0.5f * std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t) +
                  0.15f * Square(kTwoPi * 3 * f * t);
        return 0.5f * v + 0.03f * n.Next();
    });
}

}  // namespace

std::string EngineLoopPath(int variant) {
    return std::string(kSoundDir) + "Engine" + std::to_string(variant);
}

engine::AudioClipPtr EngineLoop(int variant) {
    static std::vector<engine::AudioClipPtr> loops = [] {
        std::vector<engine::AudioClipPtr> out;
        for (int i = 0; i < kEngineLoops; ++i)
            out.push_back(MakeEngineLoop(i));
        return out;
    }();
    // Wraps out-of-range variants, negative ones too: -1 becomes (-1 + 3) % 3 = 2. EngineLoopPath
    // does not wrap, so it needs a variant from 0 to 2 to name a path registered here.
    return loops[static_cast<size_t>(((variant % kEngineLoops) + kEngineLoops) % kEngineLoops)];
}

void SynthesizeSounds(bool on) {
    g_synthesize = on;
    engine::AudioSystem::Get().heard(on);
}

bool SynthesizeSounds() {
    return g_synthesize;
}

void RegisterRaceSounds() {
    struct Entry {
        std::string path;
        engine::AudioClipPtr clip;
    };
    static const std::vector<Entry> clips = [] {
        const std::string d = kSoundDir;
        std::vector<Entry> out = {
            {d + "BGM0", Bgm()},
            {d + "click", Click()},
            {d + "ZQ", Scrape()},
            {d + "medium_horn_0", Horn("medium_horn_0", 330.0f, 0.5f)},
            {d + "medium_horn_1", Horn("medium_horn_1", 277.0f, 0.6f)},
            {d + "Collsion", Crash()},
            {d + "Car_Horn2", Horn("Car_Horn2", 392.0f, 0.7f)},
            {d + "dq", Boost()},
            {"Audio/CC", Chime()},
            {d + "Whoosh", Whoosh()},
        };
        for (int i = 0; i < kEngineLoops; ++i)
            out.push_back({EngineLoopPath(i), EngineLoop(i)});
        return out;
    }();
    for (const Entry& e : clips)
        engine::Resources::RegisterClip(e.path, e.clip);
}

}  // namespace content
