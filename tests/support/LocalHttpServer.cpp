/*
 * Wraps an httplib server that listens on its own thread and hands GET and POST requests to
 * Impl::Serve, which looks up a handler by exact path. The test thread and the request threads
 * share the routes and hit counts under one mutex, so a route can be added or replaced while the
 * server runs. Stop() sets the stopping flag before it stops httplib, so that a delayed reply ends
 * early and the join need not sit it out.
 */
#include "LocalHttpServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

struct LocalHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::map<std::string, int> hits;

    void Serve(const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            // Counted before the lookup, so hits() also includes requests that end in a 404.
            ++hits[req.path];
            auto it = routes.find(req.path);
            if (it == routes.end()) {
                res.status = 404;
                return;
            }
            // Copied so that the handler runs without the lock: a slow one does not hold up other
            // requests, and it may itself call Route or hits, which take the same mutex.
            handler = it->second;
        }
        Reply reply = handler(req.body);
        // Waits in steps of 10 ms to notice a stop; a delay of 25 takes three steps, about 30 ms.
        for (int waited = 0; waited < reply.delayMs && !stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stopping)
            return;
        res.status = reply.status;
        for (auto& [k, v] : reply.headers)
            res.set_header(k, v);
        if (reply.chunked) {
            // httplib calls the provider after Serve has returned and reply is gone, so the lambda
            // shares ownership of the body.
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(
                reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    // A body of 10000 bytes goes out as 4096, 4096 and 1808; the next call finds
                    // the offset at the end and finishes the stream.
                    const size_t n = std::min<size_t>(4096, body->size() - offset);
                    sink.write(body->data() + offset, n);
                    return true;
                });
        } else {
            res.set_content(reply.body, reply.contentType);
        }
    }
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->Serve(req, res);
    };
    // One request per connection: stopping then never waits on an idle keep-alive socket.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.Get(".*", serve);
    impl_->server.Post(".*", serve);
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Without this wait, an immediate Stop() could reach httplib before it listens, and the join
    // could then hang.
    while (!impl_->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
}

void LocalHttpServer::Stop() {
    // After the first join the thread is no longer joinable, so the destructor may follow an
    // explicit Stop().
    if (!impl_->thread.joinable())
        return;
    impl_->stopping = true;
    impl_->server.stop();
    impl_->thread.join();
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LocalHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

int LocalHttpServer::ClosedPort() {
    // Bind without listening, read the port, close: connections there are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace testsupport
