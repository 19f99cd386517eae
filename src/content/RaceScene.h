#pragma once
// The race scenes "Play0", "Play1" and "Play2" (build indexes 1..3): bootstrap, sound manager,
// road and traffic, race set-up, driver input and the race interface.

namespace content {

inline constexpr int kRaceMaps = 3;

// Registers the three race scenes with the engine (idempotent).
void RegisterRaceScenes();
// Builds the race scene of map `mapId` into the current scene (what the scene builder runs).
void BuildRaceScene(int mapId);

}  // namespace content
