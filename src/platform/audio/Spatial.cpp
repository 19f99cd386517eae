/*
 * Pure functions giving distance gain, Doppler pitch factor and stereo position from positions and
 * velocities; they keep no state.
 */
#include "platform/audio/Spatial.h"

#include <algorithm>

namespace engine::audio {

float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    float minD = std::max(minDistance, 1e-4f);
    // Raising maxD to at least minD keeps the range from being negative when the two are set the
    // wrong way round.
    float maxD = std::max(maxDistance, minD);
    if (distance <= minD)
        return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        if (maxD <= minD)
            return 0.0f;
        return Mathf::Clamp01(1.0f - (distance - minD) / (maxD - minD));
    }
    // With distances 1 and 500, a source 4 away gets 0.25, and beyond 500 it stays at 0.002.
    return minD / std::min(distance, maxD);
}

float DopplerFactor(Vector3 sourcePos, Vector3 sourceVel, Vector3 listenerPos, Vector3 listenerVel,
                    float dopplerLevel, float speedOfSound) {
    if (dopplerLevel <= 0 || speedOfSound <= 0)
        return 1.0f;
    Vector3 toListener = listenerPos - sourcePos;
    float dist = toListener.magnitude();
    if (dist < 1e-4f)
        return 1.0f;
    Vector3 dir = toListener / dist;
    // Speeds toward each other along the line, held below the speed of sound.
    float limit = 0.99f * speedOfSound / dopplerLevel;
    // The limit keeps the divisor at 1% of the speed of sound or more. A source approaching at a
    // tenth of that speed, at level 1, gives 1 / 0.9, about 1.11.
    float vs = std::min(Vector3::Dot(dir, sourceVel), limit);
    float vl = std::min(Vector3::Dot(dir, listenerVel), limit);
    float f = (speedOfSound - dopplerLevel * vl) / (speedOfSound - dopplerLevel * vs);
    return std::max(f, 0.0f);
}

float Pan(Vector3 sourcePos, Vector3 listenerPos, Vector3 listenerRight) {
    Vector3 d = (sourcePos - listenerPos).normalized();
    return Mathf::Clamp(Vector3::Dot(d, listenerRight.normalized()), -1.0f, 1.0f);
}

}  // namespace engine::audio
