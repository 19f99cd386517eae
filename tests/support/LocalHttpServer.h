#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, for tests of everything that fetches.
// Routes answer GET and POST; a reply can be delayed (a stalling server) or streamed without a
// Content-Length (chunked).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::map<std::string, std::string> headers;
        int delayMs = 0;       // wait before answering (interrupted when the server stops)
        bool chunked = false;  // stream the body without a Content-Length

        static Reply Of(int status, std::string body = {}) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        Reply& Header(std::string name, std::string value) {
            headers[std::move(name)] = std::move(value);
            return *this;
        }
        Reply& Delay(int ms) {
            delayMs = ms;
            return *this;
        }
        Reply& Chunked() {
            chunked = true;
            return *this;
        }
    };
    using Handler = std::function<Reply(const std::string& requestBody)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, Handler handler);
    void Route(const std::string& path, Reply fixed) {
        Route(path, [fixed](const std::string&) { return fixed; });
    }
    int port() const { return port_; }
    std::string url(std::string_view path) const;
    int hits(const std::string& path) const;
    void Stop();

    // A local port with nothing listening on it (connections are refused).
    static int ClosedPort();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testsupport
