#include "platform/services/HttpPump.h"

#include "platform/core/Engine.h"
#include "platform/services/Http.h"
#include "platform/services/MainThread.h"

namespace engine {

namespace {
// Publishes finished web requests and runs main-thread jobs once per frame, after the frame's
// updates; an engine reset forgets whatever belonged to the old world.
class HttpSystem final : public System {
  public:
    void FrameUpdate(float) override {
        if (const int wait = Http::frameWaitMs(); wait > 0 && Http::PendingCount() > 0)
            Http::WaitIdle(wait);
        Http::Pump();
        MainThread::Pump();
    }
    void OnReset() override {
        Http::AbortAll();
        MainThread::Clear();
    }
};
}  // namespace

void EnsureHttpPumpRegistered() {
    static HttpSystem system;
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::Get().AddSystem(&system);
}

}  // namespace engine
