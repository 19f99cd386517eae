/*
 * Plays a fixed script of bytes and pauses to each connection, whatever the request says. One
 * thread accepts connections and starts a worker for each, which reads the request head, sends the
 * steps and may then hold the socket open. The threads wait in slices of at most kPollMs and check
 * stopping_ in between, so Stop() can join them without waiting for a long script to finish.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {
constexpr int kPollMs = 10;
}

RawHttpServer::RawHttpServer(Script script) : script_(std::move(script)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // Returns before the acceptor thread exists; Stop() allows for that by testing the thread and
    // the descriptor separately.
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        return;
    socklen_t len = sizeof addr;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] {
        while (!stopping_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0)
                continue;
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ++connections_;
            std::lock_guard lock(workersMutex_);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    });
}

RawHttpServer::~RawHttpServer() {
    Stop();
}

void RawHttpServer::Stop() {
    stopping_ = true;
    // The acceptor goes first: once it has ended, no worker can be added, so the list taken below
    // is complete.
    if (acceptor_.joinable())
        acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        w.join();
    // Closed after the join because the acceptor polls this descriptor; the -1 makes a second
    // Stop() skip the close.
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

std::string RawHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool RawHttpServer::Sleep(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A delay of 0 skips the loop, and the result then just tells whether the server is still
    // meant to run.
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kPollMs)));
    return !stopping_;
}

void RawHttpServer::Serve(int fd) {
    // The request, up to its blank line (or until it stops coming).
    std::string request;
    // The head may arrive in pieces, so the whole text is searched after each read. A request body
    // is not waited for.
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        request.append(buf, static_cast<size_t>(n));
    }
    for (const Step& step : script_.steps) {
        if (!Sleep(step.delayMsBefore))
            break;
        // MSG_NOSIGNAL turns sending to a client that hung up into an error; SIGPIPE would by
        // default end the test process.
        if (::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) < 0)
            break;
    }
    while (script_.holdOpen && Sleep(kPollMs)) {
    }
    ::close(fd);
}

std::string RawHttpServer::Answer(const std::string& body, size_t contentLength) {
    // The length is the caller's figure, not the body's size: "{}" announced as 10 leaves the
    // client eight bytes short.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n" + body;
}

RawHttpServer::Script RawHttpServer::Drip(const std::string& text, size_t chunk, int everyMs) {
    Script s;
    // Ten characters with a chunk of 4 give pieces of 4, 4 and 2, the first without delay. The
    // chunk must be above 0, or the loop never advances.
    for (size_t at = 0; at < text.size(); at += chunk)
        s.steps.push_back({text.substr(at, chunk), at == 0 ? 0 : everyMs});
    return s;
}

}  // namespace testsupport
