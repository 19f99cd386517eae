#pragma once
// Web requests. A request runs on the HTTP worker thread (libcurl) and its result is published
// on the main thread: once per frame the engine's HTTP system moves finished requests to
// "done" and runs their completion callbacks, so game code never sees a half-written result.
//
//   auto req = engine::WebRequest::Get("https://example.org/a.png");
//   auto done = [req] { return req->isDone(); };  // named: see engine::WaitUntil
//   co_await engine::WaitUntil(done);
//   if (req->ok()) use(req->bytes());
//
// Besides http(s) URLs a request made with Get may name a local file, either as a plain path or
// as a file:// URL; it is read on the worker thread under the same size cap (regular files
// only). Local files are for the shipped assets: an address that came from outside data (a
// catalogue, the remote configuration, a partner feed) goes through GetRemote, which accepts
// http(s) URLs only and refuses anything else without opening it.
//
// At most a few transfers run at once (Http::MaxActiveTransfers); later requests wait in a
// queue, in the order they were made. Every http(s) request
// verifies TLS peers and host names, follows at most a few redirects (http and https only),
// and fails with a connect or total time-out. A body larger than the size cap fails the
// request: the caller never receives a truncated body.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpOptions {
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
};

class WebRequest {
  public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,      // no answer: refused, DNS, TLS, time-out, unreadable file
        ProtocolError,        // an answer with an HTTP status of 400 or more
        DataProcessingError,  // body over the size cap, or the body could not be stored
    };

    static std::shared_ptr<WebRequest> Get(std::string url, const HttpOptions& options = {});
    // GET of an address taken from outside data. Unless Http::IsWebAddress accepts it, the
    // request fails with a connection error "Refused address (not http or https): ..." and
    // nothing is opened, resolved or read.
    static std::shared_ptr<WebRequest> GetRemote(std::string url, const HttpOptions& options = {});
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "text/plain",
                                            const HttpOptions& options = {});
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                            std::string contentType = "application/octet-stream",
                                            const HttpOptions& options = {});

    // Main-thread view of the request. Until isDone() is true the other readers return the
    // empty defaults.
    bool isDone() const { return done_; }
    Result result() const { return done_ ? result_ : Result::InProgress; }
    bool ok() const { return done_ && result_ == Result::Success; }
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Response header by name, case-insensitive; empty when absent.
    std::string header(std::string_view name) const;
    const std::string& url() const { return url_; }

    // Runs `callback` on the main thread when the request is done (at once if it already is).
    void OnComplete(std::function<void(const WebRequest&)> callback);
    // Blocks the calling thread until the request has finished, then publishes the result and
    // runs the completion callbacks on this thread. Meant for the few reads that must finish
    // before start-up goes on.
    void Wait();
    // Gives up on the request: it finishes with a connection error "aborted".
    void Abort();

    struct Shared;  // state shared with the worker thread
    explicit WebRequest(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

  private:
    friend struct HttpDelivery;
    void Publish();

    std::string url_;
    std::shared_ptr<Shared> shared_;
    bool done_ = false;
    Result result_ = Result::InProgress;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> body_;
    std::map<std::string, std::string> headers_;  // lower-case names
    std::vector<std::function<void(const WebRequest&)>> callbacks_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

namespace Http {
// Publishes finished requests and runs their callbacks; the engine calls it once per frame
// (tests without the frame loop may call it directly). Main thread only.
void Pump();
// Requests started and not yet published.
int PendingCount();
// Blocks until every started request has finished on the worker (not yet published) or
// `timeoutMs` passes; returns whether all finished. For tests and clean shutdown.
bool WaitIdle(int timeoutMs);
// On a virtual clock frames can run far faster than the network answers. With a budget set,
// each frame waits up to `ms` of real time for requests in flight before publishing, so a
// headless run sees its downloads complete within a bounded number of frames. 0 (the
// default) never waits.
void SetFrameWaitMs(int ms);
int frameWaitMs();
// Aborts every unpublished request and forgets its callbacks (engine reset).
void AbortAll();
// Reads a local path or file:// URL as a request would (used by the kit for shipped files).
bool IsLocal(std::string_view url);
// An address fit to fetch from outside data: "http://" or "https://" (any case), a host, no
// user name or password before the host, and nothing but printable ASCII (no spaces, control
// characters or raw bytes above 0x7e; a URL carries those percent-encoded).
bool IsWebAddress(std::string_view url);
// Transfers that run at the same time; the rest wait in a first-come queue. At least 1.
inline constexpr int kDefaultMaxActiveTransfers = 6;
void SetMaxActiveTransfers(int n);
int MaxActiveTransfers();
// The most transfers that have run at the same time since the last call (for tests and
// benchmarks); resets the count.
int TakePeakActiveTransfers();
// Stops the worker: aborts what is queued or running and waits at most `timeoutMs` for the
// worker thread to finish. Returns false when the thread did not finish in time (it is then
// left behind, detached). Later requests fail with "shut down". Called at process exit.
bool Shutdown(int timeoutMs);
std::string LocalPathOf(std::string_view url);
}  // namespace Http

}  // namespace engine
