#pragma once
// The race's sound clips, synthesised in code: the music, interface and effect sounds under
// the sound folder, the near-miss chime "Audio/CC" and the engine loops of the car models.

#include <string>

#include "platform/audio/Audio.h"

namespace content {

// Folder of every sound the sound manager plays by name.
inline constexpr const char* kSoundDir = "Sounds/";
inline constexpr int kEngineLoops = 3;

// Registers every clip with engine::Resources (idempotent).
void RegisterRaceSounds();
// Whether the clips are synthesised (on by default). Off (headless runs, where nobody hears
// them) each clip keeps its length and rate but stays silent, and the mixer is told that
// nobody hears (engine::AudioSystem::heard): sounds play on and end as before, unmixed.
void SynthesizeSounds(bool on);
bool SynthesizeSounds();

// Engine loop `variant` (0 .. kEngineLoops - 1): a low, buzzing loop that joins seamlessly.
engine::AudioClipPtr EngineLoop(int variant);
std::string EngineLoopPath(int variant);

}  // namespace content
