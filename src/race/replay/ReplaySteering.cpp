/*
 * Moves analog steering between the driver input and the 16-bit value a replay frame stores.
 */
#include "race/replay/ReplaySteering.h"

#include "race/InputSystem.h"
#include "race/replay/Replay.h"

namespace race::replay {
namespace {

bool Analog(int scheme) {
    return scheme == 0 || scheme == 2;
}

}  // namespace

std::int16_t TakeSteering(InputSystem& input, int lastScheme) {
    if (!input.accelInput && !input.sWheelControl && !Analog(lastScheme))
        return kSteerNone;
    const std::int16_t steer = SteerToFrame(input.steerInput);
    input.steerInput = SteerOfFrame(steer);
    return steer;
}

void GiveSteering(InputSystem& input, std::int16_t steer) {
    // Cleared on kSteerNone, so steering given for an earlier frame does not stay in force.
    input.steerGiven = steer != kSteerNone;
    if (input.steerGiven)
        input.steerInput = SteerOfFrame(steer);
}

}  // namespace race::replay
