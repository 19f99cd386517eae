#pragma once
// Hosts that misbehave in the ways the kit's fault tests walk through: refused, accepted and
// silent, failing, answering oddly, cut off, oversized or dripping. Each is a real server on
// 127.0.0.1 (cpp-httplib, a raw socket, or the project's redline-adserver).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/LocalHttpServer.h"
#include "support/RawHttpServer.h"

namespace kittest {

// A host to ask; `keep` holds whatever serves it for as long as the test needs it.
struct FaultHost {
    std::string url;
    std::shared_ptr<void> keep;
};

// `path` answered with `reply`.
FaultHost LocalHost(const std::string& path, testsupport::LocalHttpServer::Reply reply);
FaultHost RawHost(testsupport::RawHttpServer::Script script);
// One answer sent at once, then the connection closes.
FaultHost RawOnce(std::string bytes);
// A connection accepted and held open without a byte of answer.
FaultHost SilentHost();
// A port with nothing listening.
FaultHost RefusingHost();
// redline-adserver with these options.
FaultHost AdServerHost(std::vector<std::string> args);

// Ticks frames (1/60 s each) with a short sleep between them until `done` or `limit` of wall
// time; returns the longest single frame.
std::chrono::steady_clock::duration TickUntil(const std::function<bool()>& done,
                                              std::chrono::milliseconds limit);

inline constexpr auto kFrameBudget = std::chrono::milliseconds(50);

}  // namespace kittest
