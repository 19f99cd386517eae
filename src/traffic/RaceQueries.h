#pragma once
// The calls the traffic code makes into the saved-state managers, the sound manager, the
// HUD and the pictures' switch, in one place, each skipped when its target does not exist in this
// scene.

#include "platform/math/Vector.h"

class LineCarControl;

namespace traffic {

// Race modes, as the current map holds them.
enum class MapType { One = 0, Two = 1, Timer = 2, No = 3 };

// False when no map manager exists (a scene started without the bootstrap).
bool CurrentMapTypeIs(MapType type);

// SoundManager::PlayAudio(name), when a sound manager exists.
void PlayAudio(const char* name);

// Stops the player vehicle's engine sound source.
void StopEngineSound(LineCarControl& car);

// Whether anyone sees the scene (false in a run that draws nothing: redline-sim, a headless
// game). Only the looks may follow it: wheels and beacons that turn, never the race.
bool SceneIsSeen();

// Colours the HUD's time background (green inside a time gate, white outside).
void SetTimeBackground(engine::Color color);

}  // namespace traffic
