/*
 * Holds the state that request handlers on different threads share, behind two separate locks: one
 * for the random generator, one for the stop flag. Handlers wait in HoldAnswer before answering,
 * and Stop ends those waits. The port has to be set before BaseUrl gives a usable address.
 */
#include "redline-adserver/ServerContext.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace adserver {

ServerContext::ServerContext(ServerOptions options)
    : options_(options), random_(options.seed ? *options.seed : std::random_device{}()) {}

std::string ServerContext::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

double ServerContext::Draw() {
    std::lock_guard lock(randomMutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

std::uint64_t ServerContext::DrawIndex(std::uint64_t count) {
    std::lock_guard lock(randomMutex_);
    // A count of 0 returns 0 without using up a draw; otherwise the index is at most count - 1.
    return count == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, count - 1)(random_);
}

bool ServerContext::HoldAnswer() {
    std::unique_lock lock(stopMutex_);
    // Stall wins over latency and always ends in false, because only Stop can end this wait.
    if (options_.stall) {
        stopCv_.wait(lock, [this] { return stopping_; });
        return false;
    }
    if (options_.latencyMs > 0)
        stopCv_.wait_for(lock, std::chrono::milliseconds(options_.latencyMs),
                         [this] { return stopping_; });
    return !stopping_;
}

void ServerContext::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        // Set under the lock so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    stopCv_.notify_all();
}

bool ServerContext::stopping() const {
    std::lock_guard lock(stopMutex_);
    return stopping_;
}

void ServerContext::LogRequest(const httplib::Request& req, int status,
                               const std::string& note) const {
    std::string target = req.path;
    std::string sep = "?";
    for (const auto& [k, v] : req.params) {
        target += sep + k + "=" + v;
        sep = "&";
    }
    // Parameters come from the client: keep control characters out of the terminal.
    for (char& c : target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    // A handler that set no status answers 200.
    std::fprintf(stderr, "%s %s -> %d %s\n", req.method.c_str(), target.c_str(),
                 status < 0 ? 200 : status, note.c_str());
}

}  // namespace adserver
