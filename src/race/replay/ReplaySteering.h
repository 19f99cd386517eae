#pragma once
// The analog steering of the tilt and wheel schemes between the driver input and a replay's
// frames. Taking it for a frame rounds the driver input's steering to what the frame stores,
// so the race being recorded steers by exactly what its replay will; giving it back sets the
// driver input's steering and keeps the scheme from working it out of the device or the wheel.

#include <cstdint>

class InputSystem;

namespace race::replay {

// The steering the coming frame stores: the driver input's, rounded in place, while the tilt or
// the wheel scheme is in use or `lastScheme` (the scheme of the frame before) was one of them;
// kSteerNone otherwise (the arrows steer by the L and R bits).
std::int16_t TakeSteering(InputSystem& input, int lastScheme);
// Plays a frame's steering: kSteerNone leaves the steering to the scheme.
void GiveSteering(InputSystem& input, std::int16_t steer);

}  // namespace race::replay
