#pragma once
// Building sounds in code: tones, noise, envelopes and mixes into AudioClips. Content uses these
// for the engine loops, horns, clicks and crashes it ships without sound files.

#include <cstdint>
#include <string>

#include "platform/audio/Audio.h"

namespace engine::Synth {

inline constexpr int kDefaultRate = 44100;

AudioClipPtr Silence(std::string name, float seconds, int rate = kDefaultRate);
AudioClipPtr Sine(std::string name, float hz, float seconds, float amplitude = 0.5f,
                  int rate = kDefaultRate);
AudioClipPtr Square(std::string name, float hz, float seconds, float amplitude = 0.5f,
                    int rate = kDefaultRate);
AudioClipPtr Sawtooth(std::string name, float hz, float seconds, float amplitude = 0.5f,
                      int rate = kDefaultRate);
// A sine whose pitch glides from `fromHz` to `toHz` (sirens, swooshes).
AudioClipPtr Sweep(std::string name, float fromHz, float toHz, float seconds,
                   float amplitude = 0.5f, int rate = kDefaultRate);
// White noise from a fixed seed, so a clip is the same on every run.
AudioClipPtr Noise(std::string name, float seconds, float amplitude = 0.5f, std::uint32_t seed = 1,
                   int rate = kDefaultRate);

// Attack / decay / sustain level / release, in seconds; the release ends at the clip's end.
struct Envelope {
    float attack = 0.01f, decay = 0.05f, sustain = 0.8f, release = 0.05f;
};
void ApplyEnvelope(AudioClip& clip, const Envelope& env);
// Short fades at both ends so a looping clip does not click at the seam.
void SmoothLoopEnds(AudioClip& clip, float seconds = 0.005f);
void Gain(AudioClip& clip, float factor);
// Adds `other` into `clip` from `atSeconds` on (growing it if needed), at `gain`. Rates must
// match; a clip of another rate is ignored.
void MixInto(AudioClip& clip, const AudioClip& other, float atSeconds = 0, float gain = 1);
// Holds every sample to -1..1.
void Clip(AudioClip& clip);

}  // namespace engine::Synth
