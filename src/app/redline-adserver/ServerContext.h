#pragma once
// What every route of redline-adserver shares: the options, the seeded random draws, the
// latency and stall waits (both end when the server stops) and the request log.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "redline-adserver/ServerOptions.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace adserver {

class ServerContext {
  public:
    explicit ServerContext(ServerOptions options);

    const ServerOptions& options() const { return options_; }
    int port() const { return port_; }
    void port(int p) { port_ = p; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // One draw in [0, 1) from the seeded generator; the draws of all requests form one
    // sequence, so a seed replays the same fills in the same request order.
    double Draw();
    std::uint64_t DrawIndex(std::uint64_t count);

    // Holds an answer back as the options ask: the latency, or for a stalling server until it
    // stops. Returns false when the server is stopping and the request should get no answer.
    bool HoldAnswer();
    // Wakes every held answer; after this HoldAnswer returns false at once.
    void Stop();
    bool stopping() const;

    // One line on standard error per answered request.
    void LogRequest(const httplib::Request& req, int status, const std::string& note) const;

  private:
    ServerOptions options_;
    int port_ = 0;
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    mutable std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
};

}  // namespace adserver
