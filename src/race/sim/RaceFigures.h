#pragma once
// The race's own clock and the figures every run of a race notes as it goes. The headless
// race and the window's replay recorder both use them, so a race reports alike either way.

#include <optional>

namespace race::sim {

struct RaceResult;

inline constexpr double kCountDownSeconds = 3.0;

struct RaceClock {
    double sceneStart = 0;               // game time the race scene was loaded at
    std::optional<double> countDownEnd;  // game time the race started, once it has

    // Seconds since the count-down ended (negative during it; estimated until it ends).
    double Now() const;
};

// After a physics step: notes the count-down's end, the top speed, when the police joined and
// when the car crashed.
void NoteRaceFigures(RaceClock& clock, RaceResult& result);

}  // namespace race::sim
