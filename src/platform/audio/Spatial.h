#pragma once
// The listener-relative part of what a source sounds like: fading with distance, the Doppler
// shift and the stereo position. Pure functions, shared by the audio system and its tests.

#include "platform/audio/Audio.h"
#include "platform/math/Vector.h"

namespace engine::audio {

inline constexpr float kSpeedOfSound = 343.3f;  // distance units per second

// Gain 0..1 at `distance` from the listener (see AudioRolloffMode).
float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

// Playback-rate factor from the velocities along the line between source and listener;
// `dopplerLevel` 0 turns it off, 1 is physical. Never negative.
float DopplerFactor(Vector3 sourcePos, Vector3 sourceVel, Vector3 listenerPos, Vector3 listenerVel,
                    float dopplerLevel, float speedOfSound = kSpeedOfSound);

// -1 (left) .. 1 (right): the direction to the source along the listener's right axis.
float Pan(Vector3 sourcePos, Vector3 listenerPos, Vector3 listenerRight);

}  // namespace engine::audio
