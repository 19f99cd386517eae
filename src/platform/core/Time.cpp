/*
 * Keeps one process-wide clock state and gives game code access to it. While a fixed step is
 * running, deltaTime() and time() answer with the fixed-step values, so the same code works in
 * both kinds of update. Setters force their values into a usable range.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/CoreInternal.h"

namespace engine::detail {

TimeState& clock() {
    static TimeState state;
    return state;
}

// Assigns in place, so references to the clock stay valid; scale, step lengths and holds all
// return to their defaults.
void ResetTime() {
    clock() = TimeState{};
}

}  // namespace engine::detail

namespace engine::Time {

using detail::clock;

float deltaTime() {
    return clock().inFixedTimeStep ? clock().fixedDeltaTime : clock().deltaTime;
}
float unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return clock().fixedDeltaTime;
}
void fixedDeltaTime(float seconds) {
    // A step shorter than 0.1 ms would spin the loop; keep a sane floor.
    clock().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f;
}
float maximumDeltaTime() {
    return clock().maximumDeltaTime;
}
// Written so that NaN fails the comparison and also ends at the floor.
void maximumDeltaTime(float seconds) {
    clock().maximumDeltaTime = seconds > 0.0001f ? seconds : 0.0001f;
}
float timeScale() {
    return clock().timeScale;
}
void timeScale(float scale) {
    clock().timeScale = scale > 0.0f ? scale : 0.0f;  // negative or NaN: stopped
}
void AddHold() {
    ++clock().holds;
}
// A release without a matching hold is ignored, so the count cannot go negative.
void ReleaseHold() {
    if (clock().holds > 0)
        --clock().holds;
}
bool held() {
    return clock().holds > 0;
}
double time() {
    return clock().inFixedTimeStep ? clock().fixedTime : clock().time;
}
double unscaledTime() {
    return clock().unscaledTime;
}
double realtimeSinceStartup() {
    return clock().unscaledTime;
}
void RestartPhysicsClock() {
    clock().accumulator = 0;
}
double fixedTime() {
    return clock().fixedTime;
}
long long frameCount() {
    return clock().frameCount;
}
bool inFixedTimeStep() {
    return clock().inFixedTimeStep;
}

}  // namespace engine::Time
