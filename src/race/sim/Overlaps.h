#pragma once
// A check on what the player sees of the road: how many pairs of car bodies overlap right now.
// Traffic with traffic, and the police car with the player's car or with traffic; the player
// running into traffic is the game itself and is not counted. Bodies that only touch (faces
// within a hundredth of a unit) do not count. Read by the headless race driver after each step.

namespace race::sim {

// How far two bodies must reach into each other, on every axis, to count as overlapping.
inline constexpr float kOverlapDepth = 0.01f;

// The overlapping pairs among the active race scene's cars at this moment.
int CountOverlaps();

}  // namespace race::sim
