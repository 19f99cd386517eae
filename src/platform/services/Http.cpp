/*
 * Runs web and local-file requests on one worker thread and hands their results to the main
 * thread. A request is launched with a Shared block, listed as pending and queued; the worker
 * reads the file or drives the libcurl transfer, fills the block and marks it finished. Pump, or
 * Wait on a single request, then moves the results into the WebRequest and runs its callbacks. The
 * worker owns the result fields of the block until finished is set. Aborting only sets a flag that
 * the worker looks for, and requests submitted after Shutdown fail at once.
 */
#include "platform/services/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include <sys/stat.h>

#include "platform/services/HttpPump.h"

namespace engine {

// Written by the worker until `finished` is set, then read-only; the mutex orders the hand-off.
struct WebRequest::Shared {
    std::string url;
    std::string method = "GET";
    // libcurl does not copy the POST body, so it has to stay here unchanged until the transfer
    // ends.
    std::vector<std::uint8_t> requestBody;
    std::string contentType;
    HttpOptions options;
    bool webOnly = false;  // from outside data: http(s) only, never a local file

    std::mutex mutex;
    std::condition_variable finishedCv;
    bool finished = false;
    // Atomic because the requesting side sets it without the mutex while the worker's callbacks
    // read it.
    std::atomic<bool> abortRequested{false};

    Result result = Result::InProgress;
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> body;
    std::map<std::string, std::string> headers;
    // Tells a stop caused by the size limit from other write errors when the transfer completes.
    bool overCap = false;

    // Worker-only transfer state.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// The cast to unsigned char matters: std::tolower on a negative char is undefined. Header names
// are stored and looked up in this form.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Ends a request: result, error and finished change under one lock, so a waiter that sees finished
// sees the rest too. The body stays for Success and ProtocolError, so the page sent with a 404 can
// still be read.
void Finish(WebRequest::Shared& s, WebRequest::Result result, std::string error) {
    {
        std::lock_guard lock(s.mutex);
        s.result = result;
        s.error = std::move(error);
        if (result != WebRequest::Result::Success && result != WebRequest::Result::ProtocolError)
            s.body.clear();  // never hand out a partial body
        s.finished = true;
    }
    s.finishedCv.notify_all();
}

// Gives a local file the same outcome as a web answer: body, status 200 and Success. It runs on
// the worker thread, and each exit goes through Finish.
void ReadLocalFile(WebRequest::Shared& s) {
    const std::string path = Http::LocalPathOf(s.url);
    // Only regular files: opening a FIFO or a device would block the worker (and with it
    // every transfer) until some other process writes to it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Finish(s, WebRequest::Result::ConnectionError, "Cannot open file: " + path);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Finish(s, WebRequest::Result::ConnectionError, "Not a regular file: " + path);
        return;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Finish(s, WebRequest::Result::ConnectionError, "Cannot open file: " + path);
        return;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        Finish(s, WebRequest::Result::ConnectionError, "Cannot read file: " + path);
        return;
    }
    if (static_cast<std::uint64_t>(size) > s.options.maxBodyBytes) {
        Finish(
            s, WebRequest::Result::DataProcessingError,
            "Body exceeds the size limit of " + std::to_string(s.options.maxBodyBytes) + " bytes");
        return;
    }
    std::vector<std::uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) {
        Finish(s, WebRequest::Result::ConnectionError, "Cannot read file: " + path);
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        s.body = std::move(data);
        s.status = 200;
    }
    Finish(s, WebRequest::Result::Success, "");
}

// Returning fewer bytes than offered makes libcurl stop the transfer, which is how both an abort
// and the size limit end it. With a limit of 100 and 90 bytes held, a piece of 10 fits and one of
// 11 does not.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<WebRequest::Shared*>(user);
    const size_t n = size * count;
    if (s.abortRequested.load())
        return 0;
    if (s.body.size() + n > s.options.maxBodyBytes) {
        s.overCap = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    s.body.insert(s.body.end(), data, data + n);
    return n;
}

// libcurl calls this once per header line, without a terminating null. "Retry-After: 30" is stored
// as retry-after with 30, its line ending trimmed; a repeated name keeps the last value, and a
// line without a colon, such as the blank one at the end, is passed over.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<WebRequest::Shared*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        s.headers.clear();  // a new response (after a redirect or a 100 Continue)
        return n;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos)
        s.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    return n;
}

// Non-zero tells libcurl to give up, so an abort works even while no body data arrives.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& s = *static_cast<WebRequest::Shared*>(user);
    return s.abortRequested.load() ? 1 : 0;
}

// libcurl, with the TLS, name, compression and login libraries it pulls in (some thirty), is
// loaded on the first web transfer rather than at process start: runs that never go on the
// network (headless races, local files) do not pay for loading and setting them up.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    std::string error;  // why the library is not there; empty when it is
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

// The static initialiser runs once and its outcome is kept: a library that failed to load is not
// tried again. On each failure path the pointers are null and error says why, so StartCurl needs
// to test multi_init alone.
const CurlApi& Curl() {
    static const CurlApi api = [] {
        CurlApi a;
        void* lib = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);  // kept to the end
        if (!lib) {
            const char* why = dlerror();
            a.error = std::string("The web library ") + kCurlLibrary +
                      " could not be loaded: " + (why ? why : "not found");
            return a;
        }
        bool complete = true;
        // dlsym returns a data pointer; copying its bytes into the function pointer avoids a cast
        // between the two kinds. One missing symbol is enough to reject the library.
        auto bind = [&](auto& fn, const char* name) {
            void* symbol = dlsym(lib, name);
            complete = complete && symbol;
            std::memcpy(&fn, &symbol, sizeof fn);
        };
        bind(a.global_init, "curl_global_init");
        bind(a.easy_init, "curl_easy_init");
        bind(a.easy_setopt, "curl_easy_setopt");
        bind(a.easy_getinfo, "curl_easy_getinfo");
        bind(a.easy_cleanup, "curl_easy_cleanup");
        bind(a.easy_strerror, "curl_easy_strerror");
        bind(a.slist_append, "curl_slist_append");
        bind(a.slist_free_all, "curl_slist_free_all");
        bind(a.multi_init, "curl_multi_init");
        bind(a.multi_cleanup, "curl_multi_cleanup");
        bind(a.multi_add_handle, "curl_multi_add_handle");
        bind(a.multi_remove_handle, "curl_multi_remove_handle");
        bind(a.multi_perform, "curl_multi_perform");
        bind(a.multi_info_read, "curl_multi_info_read");
        bind(a.multi_poll, "curl_multi_poll");
        bind(a.multi_wakeup, "curl_multi_wakeup");
        if (!complete) {
            a = CurlApi{};
            a.error = std::string("The web library ") + kCurlLibrary + " is too old";
            return a;
        }
        if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            a = CurlApi{};
            a.error = std::string("The web library ") + kCurlLibrary + " did not start";
        }
        return a;
    }();
    return api;
}

// One worker thread drives every network transfer through a curl multi handle, so downloads
// run side by side without a thread each. At most MaxActiveTransfers() run at once; the rest
// wait in `waiting_` in the order they came.
class HttpWorker {
  public:
    // Made once and never destroyed while its thread may still run: Shutdown() joins with a
    // bound, and a thread that does not finish in time keeps a live object to the end.
    static HttpWorker& Get() {
        // A plain pointer, so no destructor runs by itself at exit. The guard waits up to 3000 ms
        // for the thread and deletes the worker only if it ended.
        static HttpWorker* worker = new HttpWorker();
        static struct ExitGuard {
            ~ExitGuard() {
                if (worker->Shutdown(3000))
                    delete worker;
            }
        } guard;
        return *worker;
    }

    // After the push s is null; if it is still set after the block, the worker is stopping and the
    // request is finished here so that its waiter wakes. Refused requests are not counted in
    // inFlight_.
    void Submit(std::shared_ptr<WebRequest::Shared> s) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                incoming_.push_back(std::move(s));
                ++inFlight_;
                s = nullptr;
            }
        }
        if (s) {
            Finish(*s, WebRequest::Result::ConnectionError, "shut down");
            return;
        }
        Wake();
    }

    bool WaitIdle(int timeoutMs) {
        std::unique_lock lock(mutex_);
        return idleCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return inFlight_ == 0; });
    }

    // Ends the worker's wait: a curl poll once the web library is in use, else a plain one.
    void Wake() {
        // wake_ stays set if the worker is not waiting yet, so the signal is not lost; libcurl
        // likewise remembers a wakeup for its next poll. The mutex keeps curl_ and multi_ a
        // matching pair.
        std::lock_guard lock(mutex_);
        wake_ = true;
        if (multi_)
            curl_->multi_wakeup(multi_);
        wakeCv_.notify_one();
    }

    void SetMaxActive(int n) {
        // At least 1, since 0 would leave queued requests standing. A lower limit lets running
        // transfers finish and only holds back new ones.
        maxActive_ = std::max(1, n);
        Wake();
    }
    int MaxActive() const { return maxActive_; }
    int TakePeak() { return peakActive_.exchange(0); }

    // Asks the thread to stop and waits a bounded time for it. Only the first call does the work;
    // a later one just reports whether the thread has ended.
    bool Shutdown(int timeoutMs) {
        {
            std::lock_guard lock(mutex_);
            if (shutDown_)
                return exited_;
            shutDown_ = true;
            stopping_ = true;
        }
        Wake();
        std::unique_lock lock(mutex_);
        const bool finished =
            exitedCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return exited_; });
        lock.unlock();
        if (finished) {
            thread_.join();
            if (multi_)
                curl_->multi_cleanup(multi_);
            multi_ = nullptr;
        } else {
            thread_.detach();  // stuck in a system call: the process exits without it
        }
        return finished;
    }

  private:
    HttpWorker() {
        thread_ = std::thread([this] { Run(); });
    }
    ~HttpWorker() = default;

    // Pairs with the increment in Submit. Each path that calls Finish on an accepted request must
    // call this afterwards, or WaitIdle does not see zero.
    void Done(const std::shared_ptr<WebRequest::Shared>&) {
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        idleCv_.notify_all();
    }

    // Raises the peak without a lock while TakePeak may reset it from another thread: a failed
    // exchange reloads peak and the test runs again. With a peak of 2 and 3 active, 3 is stored.
    void NoteActive() {
        const int now = static_cast<int>(active_.size());
        int peak = peakActive_.load();
        while (now > peak && !peakActive_.compare_exchange_weak(peak, now)) {
        }
    }

    // Takes one request from the queue and either finishes it on the spot or adds it to active_.
    // Local reads end here, so they do not count against the transfer limit.
    void Start(const std::shared_ptr<WebRequest::Shared>& s) {
        if (s->webOnly && !Http::IsWebAddress(s->url)) {
            Finish(*s, WebRequest::Result::ConnectionError,
                   "Refused address (not http or https): " + s->url);
            Done(s);
            return;
        }
        if (s->abortRequested.load()) {
            Finish(*s, WebRequest::Result::ConnectionError, "aborted");
            Done(s);
            return;
        }
        if (Http::IsLocal(s->url)) {
            ReadLocalFile(*s);
            Done(s);
            return;
        }
        if (!multi_ && !StartCurl(*s)) {
            Done(s);
            return;
        }
        CURL* e = curl_->easy_init();
        if (!e) {
            Finish(*s, WebRequest::Result::ConnectionError, "Cannot create a transfer");
            Done(s);
            return;
        }
        s->easy = e;
        curl_->easy_setopt(e, CURLOPT_URL, s->url.c_str());
        curl_->easy_setopt(e, CURLOPT_PRIVATE, s.get());
        // Keeps libcurl from using signals for timeouts, which does not suit a process with
        // several threads.
        curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects have a protocol list of their own, apart from the one for the first address.
        curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                           static_cast<long>(s->options.connectTimeoutMs));
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s->options.totalTimeoutMs));
        // Stops early when the server declares a length over the limit; OnBody counts the bytes
        // for answers that declare none.
        curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                           static_cast<curl_off_t>(s->options.maxBodyBytes));
        curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_->easy_setopt(e, CURLOPT_WRITEDATA, s.get());
        curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_->easy_setopt(e, CURLOPT_HEADERDATA, s.get());
        curl_->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_->easy_setopt(e, CURLOPT_XFERINFODATA, s.get());
        // The progress callback is called only with this option off.
        curl_->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
        curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        if (s->method == "POST") {
            curl_->easy_setopt(e, CURLOPT_POST, 1L);
            curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(s->requestBody.size()));
            curl_->easy_setopt(e, CURLOPT_POSTFIELDS, s->requestBody.data());
            s->headerList =
                curl_->slist_append(nullptr, ("Content-Type: " + s->contentType).c_str());
            curl_->easy_setopt(e, CURLOPT_HTTPHEADER, s->headerList);
        }
        // active_ holds a reference that keeps the buffers given to libcurl alive, and Complete
        // finds the request through it.
        active_.push_back(s);
        NoteActive();
        curl_->multi_add_handle(multi_, e);
    }

    // Loads the web library and makes the multi handle, on the first web transfer; false (the
    // request finished with the reason) when the library is missing.
    bool StartCurl(WebRequest::Shared& s) {
        const CurlApi& curl = Curl();
        CURLM* multi = curl.multi_init ? curl.multi_init() : nullptr;
        if (!multi) {
            Finish(s, WebRequest::Result::ConnectionError,
                   curl.error.empty() ? "Cannot create a transfer" : curl.error);
            return false;
        }
        // Published under the mutex because Wake reads both from other threads. The worker itself
        // reads them without it, being the only writer while it runs.
        std::lock_guard lock(mutex_);
        curl_ = &curl;
        multi_ = multi;
        return true;
    }

    // Closes one transfer and turns its outcome into a Result. The order of the tests matters: an
    // abort or a size stop also shows up as a curl error, so both are looked at before code.
    void Complete(CURL* e, CURLcode code) {
        auto it = std::find_if(active_.begin(), active_.end(),
                               [e](const auto& s) { return s->easy == e; });
        if (it == active_.end())
            return;
        // This copy keeps the request alive after the erase, which may drop the last other
        // reference.
        std::shared_ptr<WebRequest::Shared> s = *it;
        active_.erase(it);
        long status = 0;
        curl_->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        // The easy handle leaves the multi handle before it is freed, and the header list goes
        // last because the easy handle refers to it. The list is null for a GET, which
        // curl_slist_free_all accepts.
        curl_->multi_remove_handle(multi_, e);
        curl_->easy_cleanup(e);
        curl_->slist_free_all(s->headerList);
        s->easy = nullptr;
        s->headerList = nullptr;
        {
            std::lock_guard lock(s->mutex);
            s->status = status;
        }
        const std::string limit =
            "Body exceeds the size limit of " + std::to_string(s->options.maxBodyBytes) + " bytes";
        if (s->abortRequested.load()) {
            Finish(*s, WebRequest::Result::ConnectionError, "aborted");
        } else if (s->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            Finish(*s, WebRequest::Result::DataProcessingError, limit);
        } else if (code != CURLE_OK) {
            std::string message = s->errorBuffer[0] ? s->errorBuffer : curl_->easy_strerror(code);
            Finish(*s, WebRequest::Result::ConnectionError, std::move(message));
        } else if (status >= 400) {
            Finish(*s, WebRequest::Result::ProtocolError, "HTTP/1.1 " + std::to_string(status));
        } else {
            Finish(*s, WebRequest::Result::Success, "");
        }
        Done(s);
    }

    // Each pass takes in new requests, starts what the limit allows, moves the transfers on, drops
    // aborted waiting ones and then sleeps. When stopping, it finishes whatever is left, so that a
    // Wait on those requests returns.
    void Run() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    break;
                // Cleared under the same lock that empties incoming_, so a Wake after this point
                // cuts the next wait short.
                wake_ = false;
                for (auto& s : incoming_)
                    waiting_.push_back(std::move(s));
                incoming_.clear();
            }
            while (!waiting_.empty() && static_cast<int>(active_.size()) < maxActive_) {
                auto s = std::move(waiting_.front());
                waiting_.pop_front();
                Start(s);
            }
            if (multi_) {
                int running = 0;
                curl_->multi_perform(multi_, &running);
                int queued = 0;
                while (CURLMsg* msg = curl_->multi_info_read(multi_, &queued)) {
                    // The handle and result are read out before Complete removes the handle, as
                    // the message is not valid after that.
                    if (msg->msg == CURLMSG_DONE)
                        Complete(msg->easy_handle, msg->data.result);
                }
            }
            // A queued request that was given up on finishes now rather than when its turn
            // comes.
            for (auto it = waiting_.begin(); it != waiting_.end();) {
                if ((*it)->abortRequested.load()) {
                    auto s = std::move(*it);
                    it = waiting_.erase(it);
                    Finish(*s, WebRequest::Result::ConnectionError, "aborted");
                    Done(s);
                } else {
                    ++it;
                }
            }
            // A finished transfer frees a place for a queued one: start it at once.
            const bool canStart =
                !waiting_.empty() && static_cast<int>(active_.size()) < maxActive_;
            // With a limit of 2, two active and one waiting, the wait is 50 ms; when one of the
            // two ends, it becomes 0 and the next pass starts the waiting one. With nothing
            // active, up to 1000 ms pass unless Wake is called.
            const int waitMs = canStart ? 0 : (active_.empty() ? 1000 : 50);
            if (multi_) {
                curl_->multi_poll(multi_, nullptr, 0, waitMs, nullptr);
            } else {
                std::unique_lock lock(mutex_);
                wakeCv_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                 [&] { return wake_ || stopping_; });
            }
        }
        for (auto& s : active_) {
            curl_->multi_remove_handle(multi_, s->easy);
            curl_->easy_cleanup(s->easy);
            curl_->slist_free_all(s->headerList);
            s->easy = nullptr;
            s->headerList = nullptr;
            Finish(*s, WebRequest::Result::ConnectionError, "shut down");
            Done(s);
        }
        active_.clear();
        std::deque<std::shared_ptr<WebRequest::Shared>> left;
        {
            std::lock_guard lock(mutex_);
            // Nothing can be added after this, because stopping_ is set and Submit checks it under
            // the same mutex.
            left.swap(incoming_);
        }
        for (auto& s : waiting_)
            left.push_back(std::move(s));
        waiting_.clear();
        for (auto& s : left) {
            Finish(*s, WebRequest::Result::ConnectionError, "shut down");
            Done(s);
        }
        {
            std::lock_guard lock(mutex_);
            exited_ = true;
        }
        exitedCv_.notify_all();
    }

    // Set once by the worker on its first web transfer, under the mutex; read by Wake().
    const CurlApi* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wakeCv_;
    bool wake_ = false;
    std::condition_variable idleCv_;
    std::condition_variable exitedCv_;
    std::deque<std::shared_ptr<WebRequest::Shared>> incoming_;
    std::deque<std::shared_ptr<WebRequest::Shared>> waiting_;  // worker thread only
    std::vector<std::shared_ptr<WebRequest::Shared>> active_;  // worker thread only
    std::atomic<int> maxActive_{Http::kDefaultMaxActiveTransfers};
    std::atomic<int> peakActive_{0};
    int inFlight_ = 0;
    bool stopping_ = false;
    bool shutDown_ = false;
    bool exited_ = false;
};

}  // namespace

// Main-thread list of requests that have been started and not yet published.
struct HttpDelivery {
    // Strong references: a request started and dropped by its caller still completes and
    // runs its callbacks.
    static std::vector<std::shared_ptr<WebRequest>>& Pending() {
        static std::vector<std::shared_ptr<WebRequest>> pending;
        return pending;
    }
    // A callback earlier in the same Pump may have called Wait on this request and so published
    // it; the done_ test then leaves it alone.
    static void PublishIfFinished(WebRequest& r) {
        if (r.done_)
            return;
        bool finished;
        {
            std::lock_guard lock(r.shared_->mutex);
            finished = r.shared_->finished;
        }
        if (finished)
            r.Publish();
    }
    static bool WorkerFinished(WebRequest& r) {
        std::lock_guard lock(r.shared_->mutex);
        return r.shared_->finished;
    }
    // The list takes its reference before the worker gets the request, so dropping the returned
    // pointer does not abort it.
    static std::shared_ptr<WebRequest> Launch(std::shared_ptr<WebRequest::Shared> s) {
        auto request = std::make_shared<WebRequest>(s->url);
        request->shared_ = s;
        Pending().push_back(request);
        EnsureHttpPumpRegistered();
        HttpWorker::Get().Submit(std::move(s));
        return request;
    }
};

namespace {
std::shared_ptr<WebRequest> Launch(std::shared_ptr<WebRequest::Shared> s) {
    return HttpDelivery::Launch(std::move(s));
}
}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}
// Reached before done only when the pending list has let go as well, such as after AbortAll.
WebRequest::~WebRequest() {
    if (shared_ && !done_)
        shared_->abortRequested = true;  // nobody will read it: stop the transfer early
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const HttpOptions& options) {
    auto s = std::make_shared<Shared>();
    s->url = std::move(url);
    s->options = options;
    return Launch(std::move(s));
}

std::shared_ptr<WebRequest> WebRequest::GetRemote(std::string url, const HttpOptions& options) {
    auto s = std::make_shared<Shared>();
    s->url = std::move(url);
    s->options = options;
    s->webOnly = true;
    return Launch(std::move(s));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType, const HttpOptions& options) {
    return Post(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()),
                std::move(contentType), options);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body,
                                             std::string contentType, const HttpOptions& options) {
    auto s = std::make_shared<Shared>();
    s->url = std::move(url);
    s->method = "POST";
    s->requestBody = std::move(body);
    s->contentType = std::move(contentType);
    s->options = options;
    return Launch(std::move(s));
}

std::string WebRequest::header(std::string_view name) const {
    auto it = headers_.find(Lower(name));
    return it == headers_.end() ? std::string() : it->second;
}

// On a finished request the callback runs at once, inside this call; otherwise Publish runs it
// later, in the order of registration.
void WebRequest::OnComplete(std::function<void(const WebRequest&)> callback) {
    if (!callback)
        return;
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

// Blocks until the worker is done, then publishes on the calling thread, callbacks included. The
// entry stays in the pending list until Pump finds it done and removes it.
void WebRequest::Wait() {
    if (done_)
        return;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->finishedCv.wait(lock, [&] { return shared_->finished; });
    }
    Publish();
}

// Only asks: the request still finishes through the worker, normally with ConnectionError and the
// text "aborted". The wakeup makes a sleeping worker look at the flag.
void WebRequest::Abort() {
    if (!shared_ || done_)
        return;
    shared_->abortRequested = true;
    HttpWorker::Get().Wake();
}

// Called once finished is set, so the worker no longer writes and the body and headers can be
// moved out.
void WebRequest::Publish() {
    if (done_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        result_ = shared_->result;
        error_ = shared_->error;
        status_ = shared_->status;
        body_ = std::move(shared_->body);
        headers_ = std::move(shared_->headers);
    }
    // Set before the callbacks run, so a callback that calls Wait returns at once and one that
    // calls OnComplete is answered directly instead of adding to the list.
    done_ = true;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

namespace Http {

void Pump() {
    auto& pending = HttpDelivery::Pending();
    // Collect first: a callback may start new requests (they are published next time).
    std::vector<std::shared_ptr<WebRequest>> ready;
    for (auto it = pending.begin(); it != pending.end();) {
        auto request = *it;
        if (request->isDone()) {
            it = pending.erase(it);
            continue;
        }
        if (HttpDelivery::WorkerFinished(*request)) {
            ready.push_back(std::move(request));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : ready)
        HttpDelivery::PublishIfFinished(*r);
}

int PendingCount() {
    int n = 0;
    for (auto& r : HttpDelivery::Pending()) {
        if (!r->isDone())
            ++n;
    }
    return n;
}

bool WaitIdle(int timeoutMs) {
    return HttpWorker::Get().WaitIdle(timeoutMs);
}

namespace {
std::atomic<int> g_frameWaitMs{0};
}
void SetFrameWaitMs(int ms) {
    g_frameWaitMs = ms < 0 ? 0 : ms;
}
int frameWaitMs() {
    return g_frameWaitMs;
}

void AbortAll() {
    auto& pending = HttpDelivery::Pending();
    for (auto& r : pending)
        r->Abort();
    pending.clear();  // their callbacks belong to a world that is gone
}

bool IsLocal(std::string_view url) {
    const std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    if (lower.starts_with("http://") || lower.starts_with("https://"))
        return false;
    return true;  // a plain path or a file:// URL
}

bool IsWebAddress(std::string_view url) {
    const std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    size_t scheme = 0;
    if (lower.starts_with("http://"))
        scheme = 7;
    else if (lower.starts_with("https://"))
        scheme = 8;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f)
            return false;  // a URL carries other bytes percent-encoded
    const std::string_view rest = url.substr(scheme);
    // After the scheme, host:8080/a?b gives the authority host:8080. Cutting at the first /, ? or
    // # before the next test means that an @ further on, as in host/@name, is accepted.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return false;                // user name or password before the host
    // [::1]:80 has its closing bracket at 4 and passes; [] has it at 1 and fails, having nothing
    // inside.
    if (authority.starts_with('['))  // an IPv6 literal, maybe followed by a port
        return authority.find(']') > 1 && authority.find(']') != std::string_view::npos;
    return !authority.substr(0, authority.find(':')).empty();
}

void SetMaxActiveTransfers(int n) {
    HttpWorker::Get().SetMaxActive(n);
}
int MaxActiveTransfers() {
    return HttpWorker::Get().MaxActive();
}
int TakePeakActiveTransfers() {
    return HttpWorker::Get().TakePeak();
}
bool Shutdown(int timeoutMs) {
    return HttpWorker::Get().Shutdown(timeoutMs);
}

std::string LocalPathOf(std::string_view url) {
    std::string_view rest = url;
    if (Lower(url.substr(0, std::min<size_t>(url.size(), 7))) == "file://") {
        rest = url.substr(7);
        if (Lower(rest.substr(0, std::min<size_t>(rest.size(), 9))) == "localhost")
            rest = rest.substr(9);
        std::string decoded;
        for (size_t i = 0; i < rest.size(); ++i) {
            // i + 2 must still be inside the text, so a cut-off %2 at the end is copied as it
            // stands, as is %zz. For %20, 2 * 16 + 0 = 32, a space.
            if (rest[i] == '%' && i + 2 < rest.size()) {
                const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
                if (hi >= 0 && lo >= 0) {
                    decoded.push_back(static_cast<char>(hi * 16 + lo));
                    i += 2;
                    continue;
                }
            }
            decoded.push_back(rest[i]);
        }
        return decoded;
    }
    return std::string(rest);
}

}  // namespace Http

}  // namespace engine
