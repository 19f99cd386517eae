#pragma once
// Script fragments the end-to-end runs share: the player's way from launch to a given screen.

#include <string>

namespace e2e {

// Launch, menu, then the garage.
inline std::string ToGarage() {
    return "wait 0.2\nclick btnPlay\nwait 0.2\n";
}

// Launch through garage, map step (the shown map) and mode step into a race, past the
// count-down, with the throttle held (button layout, the desktop's default) until the race ends in
// a crash. The seed makes the traffic, and so the crash and the score before it, the same every
// run.
inline std::string ToCrash(int seed) {
    return "seed " + std::to_string(seed) + "\n" + ToGarage() +
           "click btnNext\nwait 0.2\nclick btnNext\nwait 0.2\nclick btnPlay\nwait 3.5\n"
           "press btnThrottleA\n"
           // real time runs on while the game-over screen freezes the game; 1.5 s after the
           // crash an interstitial covers it, closable after 3 s
           "waitreal 40\n"
           "click btnAdClose\nwaitreal 0.2\n";
}

}  // namespace e2e
