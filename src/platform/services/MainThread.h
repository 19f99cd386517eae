#pragma once
// A queue of jobs for the main thread, for platform services whose answers must reach game
// code there (backend start-up checks, fetch continuations). Any thread may post; the engine
// runs the jobs once per frame, in posting order, outside the queue's lock. Jobs posted while
// the queue runs wait for the next frame.

#include <functional>

namespace engine::MainThread {

void Post(std::function<void()> job);
// Runs the jobs posted before this call (the engine's HTTP system calls it every frame).
void Pump();
// Drops every queued job (engine reset).
void Clear();

}  // namespace engine::MainThread
