#pragma once
// A listening socket on 127.0.0.1 that answers every connection with exactly the bytes a test
// gives it, when it says: for answers no well-behaved HTTP server sends (a body cut off
// before its announced length, a reply dripped a byte at a time, a connection held open
// without a word). Each connection's request is read up to its blank line first.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class RawHttpServer {
  public:
    struct Step {
        std::string bytes;
        int delayMsBefore = 0;
    };
    struct Script {
        std::vector<Step> steps;
        bool holdOpen = false;  // after the last step keep the connection open until Stop
    };

    explicit RawHttpServer(Script script);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = {}) const;
    int connections() const { return connections_; }
    void Stop();

    // Headers of a 200 answer with the given body and Content-Length, then the body.
    static std::string Answer(const std::string& body, size_t contentLength);
    static std::string Answer(const std::string& body) { return Answer(body, body.size()); }
    // A script that sends `text` in pieces of `chunk` bytes, `everyMs` apart.
    static Script Drip(const std::string& text, size_t chunk, int everyMs);

  private:
    void Serve(int fd);
    bool Sleep(int ms);

    Script script_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
};

}  // namespace testsupport
