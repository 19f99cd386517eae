#pragma once
// Hooks the publication of finished web requests into the engine's frame loop.

namespace engine {
// Registers the HTTP system with the engine once (idempotent; main thread).
void EnsureHttpPumpRegistered();
}  // namespace engine
