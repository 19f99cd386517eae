#pragma once
// The command line of redline-adserver: fill rate, latency, errors, stalls, the consent-region
// answer and the port. Parsing refuses values out of range rather than clamping them, so a
// typo never silently runs a different experiment.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace adserver {

enum class EeaAnswer { True, False, Fail };

struct ServerOptions {
    int port = 0;            // 0: pick a free port
    double fill = 1.0;       // probability that an ad request fills
    int latencyMs = 0;       // every answer waits this long
    double errorRate = 0.0;  // probability that an ad request answers HTTP 500
    bool stall = false;      // accept requests and never answer them
    EeaAnswer eea = EeaAnswer::True;
    bool skippable = false;             // creatives allow closing a rewarded card early
    std::optional<std::uint64_t> seed;  // none: a fresh random seed per run
    std::string feedFile;               // a partner feed document to serve at /feed
    bool help = false;
};

inline constexpr int kMaxLatencyMs = 600000;

// Parses the arguments after the program name; false with `error` naming the bad option.
bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions& out,
                        std::string& error);
std::string UsageText();

}  // namespace adserver
