#pragma once
// Game and real time, as the engine's frame loop advances them. During a physics step
// deltaTime() reads the fixed step length.

namespace engine::Time {

float deltaTime();          // scaled frame time (fixedDeltaTime() inside FixedUpdate)
float unscaledDeltaTime();  // real frame time
float fixedDeltaTime();     // physics step length, 0.02 s by default
void fixedDeltaTime(float seconds);
float maximumDeltaTime();  // cap on scaled time fed to physics in one frame
void maximumDeltaTime(float seconds);
float timeScale();
void timeScale(float scale);  // 0 stops physics steps and game time
// A hold stops game time and physics like time scale 0 without touching the time scale, so
// game code that sets the scale meanwhile (a reward continuing a run) takes effect when the
// last hold is released. Holds nest; an engine reset clears them.
void AddHold();
void ReleaseHold();
bool held();
// Drops the scaled time not yet consumed by physics steps: the next step comes a whole step
// from now, so a race begins on the same step phase however long the menu ran before it.
void RestartPhysicsClock();
double time();                  // game time since start-up (scaled)
double unscaledTime();          // real time since start-up, as the frame loop saw it
double realtimeSinceStartup();  // same clock as unscaledTime, for the kit's timers
double fixedTime();             // game time at the current physics step
long long frameCount();
bool inFixedTimeStep();

}  // namespace engine::Time
