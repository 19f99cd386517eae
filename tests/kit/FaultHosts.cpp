/*
 * Starts small servers on the loopback address and returns each one's URL with a shared pointer
 * that owns it, so dropping the FaultHost ends its hold on the server. RawOnce and SilentHost are
 * just scripts for RawHost. TickUntil then runs the engine against a host and measures how long a
 * frame blocks.
 */
#include "kit/FaultHosts.h"

#include <thread>

#include "platform/core/Engine.h"
#include "support/AdServerProcess.h"

namespace kittest {

using testsupport::LocalHttpServer;
using testsupport::RawHttpServer;

FaultHost LocalHost(const std::string& path, LocalHttpServer::Reply reply) {
    auto s = std::make_shared<LocalHttpServer>();
    s->Route(path, reply);
    return {s->url(""), s};
}

FaultHost RawHost(RawHttpServer::Script script) {
    auto s = std::make_shared<RawHttpServer>(std::move(script));
    return {s->url(), s};
}

FaultHost RawOnce(std::string bytes) {
    RawHttpServer::Script script;
    script.steps.push_back({std::move(bytes), 0});
    return RawHost(std::move(script));
}

FaultHost SilentHost() {
    RawHttpServer::Script script;
    script.holdOpen = true;
    return RawHost(std::move(script));
}

FaultHost RefusingHost() {
    return {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()), {}};
}

FaultHost AdServerHost(std::vector<std::string> args) {
    auto s = std::make_shared<testsupport::AdServerProcess>(std::move(args));
    // An empty url means the process did not start, so check it before use.
    return {s->running() ? s->url() : std::string(), s};
}

std::chrono::steady_clock::duration TickUntil(const std::function<bool()>& done,
                                              std::chrono::milliseconds limit) {
    auto longest = std::chrono::steady_clock::duration::zero();
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine::Get().Tick(1.0 / 60.0);
        // Only the tick is timed; the 4 ms sleep falls outside, so the result can be compared with
        // kFrameBudget.
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return longest;
}

}  // namespace kittest
