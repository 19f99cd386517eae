/*
 * Ticks the engine one frame at a time until a signal or the game asks it to stop.
 */
#include "race/sim/HeadlessLoop.h"

#include <csignal>

#include "platform/core/Engine.h"

namespace race::sim {

namespace {

// A type that a signal handler may write; StopRequested polls it.
volatile std::sig_atomic_t signalled = 0;

void OnSignal(int) {
    signalled = 1;
}

}  // namespace

void HeadlessLoop::StopOnSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool HeadlessLoop::StopRequested() {
    return signalled != 0 || engine::Engine::Get().quitRequested();
}

bool HeadlessLoop::Frame(double frameTime) {
    if (StopRequested())
        return false;
    engine::Engine::Get().Tick(frameTime);
    ++frames_;
    return true;
}

}  // namespace race::sim
