/*
 * Turns the argument list into a ServerOptions, one option at a time from left to right, and stops
 * at the first one it cannot accept. Numbers must use up their whole text and lie in range before
 * parsing goes on. A repeated option overwrites the earlier value, and options that are absent
 * keep what the caller's struct already held.
 */
#include "redline-adserver/ServerOptions.h"

#include <charconv>
#include <cmath>

namespace adserver {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto res = std::from_chars(begin, end, out);
    // The end check refuses trailing text: "80x" parses as 80 but stops before the x. Empty text,
    // a leading space or plus sign, and values too large for T fail as well.
    return !text.empty() && res.ec == std::errc() && res.ptr == end;
}

bool ParseProbability(const std::string& text, double& out) {
    // from_chars also reads "inf" and "nan" as doubles, so the finite check keeps them out.
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0.0 && out <= 1.0;
}

}  // namespace

std::string UsageText() {
    return "usage: redline-adserver [--port P] [--fill 0..1] [--latency-ms N] [--error-rate 0..1]\n"
           "                        [--stall] [--eea true|false|fail] [--skippable] [--seed N]\n"
           "                        [--feed FILE]\n"
           "Serves ads, creatives and the consent-region answer on 127.0.0.1 only.\n"
           "  GET /ad?unit=ID&format=banner|interstitial|rewarded   a creative or a no-fill\n"
           "  GET /creative/NAME.png                                 a creative's picture\n"
           "  GET /getconfig/pubvendors                              the consent-region answer\n"
           "  POST /feed, GET /pictures/NAME    with --feed: the partner feed FILE in its\n"
           "                                    envelope, and the pictures beside FILE it names\n"
           "--port 0 (the default) picks a free port. The first line on standard output is\n"
           "\"listening on 127.0.0.1:PORT\". Requests are logged on standard error.\n";
}

// On failure, out may already hold the options before the bad one, and even the refused number
// itself, so callers should use it only after true.
bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions& out,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is taken, even another option: "--port --stall" fails as
        // a bad port number. The name a still refers to the option itself in the message.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option later in the line still makes the call
            // fail.
            out.help = true;
        } else if (a == "--stall") {
            out.stall = true;
        } else if (a == "--feed") {
            if (!value(v))
                return false;
            if (v.empty()) {
                error = "--feed wants a file";
                return false;
            }
            out.feedFile = v;
        } else if (a == "--skippable") {
            out.skippable = true;
        } else if (a == "--port") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, out.port) || out.port < 0 || out.port > 65535) {
                error = "--port wants 0..65535, not '" + v + "'";
                return false;
            }
        } else if (a == "--fill") {
            if (!value(v))
                return false;
            if (!ParseProbability(v, out.fill)) {
                error = "--fill wants a number in 0..1, not '" + v + "'";
                return false;
            }
        } else if (a == "--error-rate") {
            if (!value(v))
                return false;
            if (!ParseProbability(v, out.errorRate)) {
                error = "--error-rate wants a number in 0..1, not '" + v + "'";
                return false;
            }
        } else if (a == "--latency-ms") {
            if (!value(v))
                return false;
            // A number that parses but is out of range gets the same message as text that is no
            // number.
            if (!ParseNumber(v, out.latencyMs) || out.latencyMs < 0 ||
                out.latencyMs > kMaxLatencyMs) {
                error =
                    "--latency-ms wants 0.." + std::to_string(kMaxLatencyMs) + ", not '" + v + "'";
                return false;
            }
        } else if (a == "--eea") {
            if (!value(v))
                return false;
            if (v == "true")
                out.eea = EeaAnswer::True;
            else if (v == "false")
                out.eea = EeaAnswer::False;
            else if (v == "fail")
                out.eea = EeaAnswer::Fail;
            else {
                error = "--eea wants true, false or fail, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            // Parsed into a local so that out.seed stays empty unless a valid seed was given; 0 is
            // a real seed, distinct from none. Being unsigned, it refuses "-1" instead of wrapping
            // it.
            std::uint64_t seed = 0;
            if (!ParseNumber(v, seed)) {
                error = "--seed wants a non-negative integer, not '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace adserver
