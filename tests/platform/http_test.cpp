// Web requests against a real local server: results, failures, time-outs and the size cap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/services/Http.h"
#include "support/LocalHttpServer.h"

using engine::WebRequest;
using testsupport::LocalHttpServer;

namespace {

// Waits for the worker, then publishes on this (the main) thread as the frame loop would.
void Settle(const engine::WebRequestPtr& r) {
    // The 500 rounds bound the wait, so a request that never finishes fails the check below
    // instead of hanging the run. Both calls are needed in each round: WaitIdle gives the transfer
    // time, and Pump turns a finished one into a done request.
    for (int i = 0; i < 500 && !r->isDone(); ++i) {
        engine::Http::WaitIdle(20);
        engine::Http::Pump();
    }
    // A fatal gtest check leaves only this helper, so the calling test goes on after it.
    ASSERT_TRUE(r->isDone()) << r->url();
}

// Tight limits that let the failure cases end quickly. The 400 ms total cuts off a reply delayed
// by 3000 ms, and a 5000-byte body is well over the 1024-byte cap.
engine::HttpOptions Short() {
    engine::HttpOptions o;
    o.connectTimeoutMs = 500;
    o.totalTimeoutMs = 400;
    o.maxBodyBytes = 1024;
    return o;
}

// gtest builds a new fixture object for each test, so each one gets its own server and no routes
// or hit counts carry over.
class HttpTest : public ::testing::Test {
  protected:
    LocalHttpServer server;
};

TEST_F(HttpTest, GetDeliversBodyStatusAndHeadersOnlyWhenPumped) {
    server.Route("/a", LocalHttpServer::Reply::Of(200, "hello").Header("X-Tag", "t1"));
    auto r = WebRequest::Get(server.url("/a"));
    // Waiting lets the transfer end without publishing it, which is why isDone must still be false
    // on the next line.
    ASSERT_TRUE(engine::Http::WaitIdle(5000));
    EXPECT_FALSE(r->isDone()) << "results appear only when the main thread publishes them";
    int calls = 0;
    // The handler is registered before Pump, which then runs it once. The second Pump below must
    // not run it again.
    r->OnComplete([&](const WebRequest& done) {
        ++calls;
        EXPECT_EQ(done.text(), "hello");
    });
    engine::Http::Pump();
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->status(), 200);
    // Header names match without regard to case: the server sent X-Tag.
    EXPECT_EQ(r->header("x-tag"), "t1");
    EXPECT_EQ(calls, 1);
    engine::Http::Pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, PostSendsTextAndBytes) {
    server.Route("/echo", [](const std::string& body) {
        return LocalHttpServer::Reply::Of(200, "got:" + body);
    });
    auto text = WebRequest::Post(server.url("/echo"), std::string("abc"), "text/plain");
    // The zero byte in the middle shows that the body is carried by length in both directions and
    // not cut at a terminator.
    auto bytes = WebRequest::Post(server.url("/echo"), std::vector<std::uint8_t>{0x41, 0x00, 0x42});
    Settle(text);
    Settle(bytes);
    EXPECT_EQ(text->text(), "got:abc");
    EXPECT_EQ(bytes->bytes(), (std::vector<std::uint8_t>{'g', 'o', 't', ':', 0x41, 0x00, 0x42}));
}

// One row of the failure table: what the server replies and which result the request must end
// with. The name becomes part of the gtest name, so it must be unique and made of letters and
// digits.
struct FailureCase {
    const char* name;
    LocalHttpServer::Reply reply;
    WebRequest::Result expected;
};

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsWithoutABody) {
    server.Route("/x", GetParam().reply);
    auto r = WebRequest::Get(server.url("/x"), Short());
    Settle(r);
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->result(), GetParam().expected) << r->error();
    EXPECT_FALSE(r->error().empty());
    // A protocol error is a full reply with a failing status, so its body, such as "oops" for 500,
    // may remain. With the other failures a caller must not find part of a body and take it for
    // the whole.
    if (r->result() != WebRequest::Result::ProtocolError) {
        EXPECT_TRUE(r->bytes().empty()) << "never a truncated body";
    }
}

// The cap is tried with and without chunking because a chunked reply does not announce its total
// size, so there the excess shows only while data arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    ::testing::Values(FailureCase{"Status500", LocalHttpServer::Reply::Of(500, "oops"),
                                  WebRequest::Result::ProtocolError},
                      FailureCase{"Status429",
                                  LocalHttpServer::Reply::Of(429).Header("Retry-After", "60"),
                                  WebRequest::Result::ProtocolError},
                      FailureCase{"OverCapWithLength",
                                  LocalHttpServer::Reply::Of(200, std::string(5000, 'x')),
                                  WebRequest::Result::DataProcessingError},
                      FailureCase{"OverCapChunked",
                                  LocalHttpServer::Reply::Of(200, std::string(5000, 'x')).Chunked(),
                                  WebRequest::Result::DataProcessingError},
                      FailureCase{"Stalls", LocalHttpServer::Reply::Of(200, "late").Delay(3000),
                                  WebRequest::Result::ConnectionError}),
    [](const auto& info) { return std::string(info.param.name); });

// A failing status must not discard the headers, since a caller needs Retry-After to know how long
// to hold off.
TEST_F(HttpTest, ThrottledAnswerKeepsRetryAfter) {
    server.Route("/t", LocalHttpServer::Reply::Of(429).Header("Retry-After", "120"));
    auto r = WebRequest::Get(server.url("/t"));
    Settle(r);
    EXPECT_EQ(r->status(), 429);
    EXPECT_EQ(r->header("Retry-After"), "120");
}

// The cap is inclusive: 1024 bytes against a limit of 1024 pass in full.
TEST_F(HttpTest, BodyExactlyAtCapIsAccepted) {
    server.Route("/cap", LocalHttpServer::Reply::Of(200, std::string(1024, 'y')));
    auto r = WebRequest::Get(server.url("/cap"), Short());
    Settle(r);
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->bytes().size(), 1024u);
}

TEST(HttpNoServer, RefusedConnectionIsAConnectionError) {
    const int port = LocalHttpServer::ClosedPort();
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/", Short());
    Settle(r);
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
}

TEST(HttpNoServer, OnlyHttpSchemesGoToTheNetwork) {
    auto r = WebRequest::Get("ftp://127.0.0.1/x", Short());
    Settle(r);
    EXPECT_FALSE(r->ok()) << "ftp is read as a local path that does not exist";
}

TEST(HttpLocal, ReadsPlainPathsAndFileUrls) {
    // The space in both the directory and the file name makes the two forms differ: a plain path
    // is taken literally, a file URL has to be decoded.
    const auto dir = std::filesystem::temp_directory_path() / "rl_http_local test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "a b.txt";
    std::ofstream(file, std::ios::binary) << "local!";
    auto plain = WebRequest::Get(file.string());
    std::string encoded = "file://" + dir.string() + "/a%20b.txt";
    // The file name is already escaped by hand, so this deals with spaces in the directory part.
    // Each pass replaces the first space left, and as "%20" holds none itself, the loop ends.
    for (size_t p; (p = encoded.find(' ')) != std::string::npos;)
        encoded.replace(p, 1, "%20");
    auto url = WebRequest::Get(encoded);
    auto missing = WebRequest::Get((dir / "none.txt").string());
    // The lambda is called on the spot to build the options. Its cap of 3 is below the 6 bytes of
    // "local!", so the size limit must hold for files as well.
    auto big = WebRequest::Get(file.string(), [] {
        engine::HttpOptions o;
        o.maxBodyBytes = 3;
        return o;
    }());
    Settle(plain);
    Settle(url);
    Settle(missing);
    Settle(big);
    EXPECT_EQ(plain->text(), "local!");
    EXPECT_EQ(url->text(), "local!") << url->error();
    EXPECT_EQ(missing->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(big->result(), WebRequest::Result::DataProcessingError);
    EXPECT_TRUE(big->bytes().empty());
    // Removed only after the four requests have settled, as they may still need the file until
    // then.
    std::filesystem::remove_all(dir);
}

bool WebLibraryLoaded() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process and does not load
    // it, so asking leaves the answer unchanged. A handle it does yield counts as a reference,
    // which dlclose gives back.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (lib)
        dlclose(lib);
    return lib != nullptr;
}

// A process that only reads local files never loads the web library (and the thirty-odd
// libraries behind it); the first web transfer loads it and goes through. Run in a fresh
// process of its own, so no earlier test has loaded it.
TEST(HttpLocal, TheWebLibraryIsLoadedOnlyForAWebTransfer) {
    // The threadsafe style runs the test binary anew for the child instead of only forking, so the
    // child does not inherit libraries that earlier tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each check sets its own bit in the exit code: 1 for loaded at the start, 2 for a wrong local
    // text, 4 for loaded by the local read, 8 for a wrong web text, 16 for still not loaded after
    // the web transfer. An exit code of 10 would mean that both texts were wrong.
    EXPECT_EXIT(
        {
            int faults = WebLibraryLoaded() ? 1 : 0;
            const auto file = std::filesystem::temp_directory_path() /
                              ("rl_http_lazy" + std::to_string(getpid()));
            std::ofstream(file, std::ios::binary) << "local!";
            auto local = WebRequest::Get(file.string());
            local->Wait();
            std::filesystem::remove(file);
            faults |= local->text() == "local!" ? 0 : 2;
            faults |= WebLibraryLoaded() ? 4 : 0;
            LocalHttpServer server;
            server.Route("/a", LocalHttpServer::Reply::Of(200, "web!"));
            auto web = WebRequest::Get(server.url("/a"));
            web->Wait();
            faults |= web->text() == "web!" ? 0 : 8;
            faults |= WebLibraryLoaded() ? 0 : 16;
            std::exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HttpLocal, OnlyRegularFilesAreRead) {
    const auto fifo = std::filesystem::temp_directory_path() / "rl_http_fifo";
    // A pipe left by an aborted run would make mkfifo fail because the name exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A blocking open of a pipe without a writer would hang, so the file type has to be found out
    // before any read.
    auto r = WebRequest::Get(fifo.string());
    auto dir = WebRequest::Get(std::filesystem::temp_directory_path().string());
    Settle(r);
    Settle(dir);
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r->error().find("Not a regular file"), std::string::npos) << r->error();
    EXPECT_EQ(dir->result(), WebRequest::Result::ConnectionError);
    std::filesystem::remove(fifo);
}

TEST(HttpAddress, OnlyPlainWebAddressesAreFitForOutsideData) {
    // The scheme matches in either case; a port, query, fragment or bracketed IPv6 host is
    // allowed.
    for (const char* good :
         {"http://a", "https://example.org/x.png?a=b#c", "HTTPS://h:8080/p", "http://[::1]:80/x"})
        EXPECT_TRUE(engine::Http::IsWebAddress(good)) << good;
    // Refused are other schemes and bare paths, user info before the host even when it is empty, a
    // missing host, and spaces or control characters.
    for (const char* bad :
         {"", "/etc/passwd", "file:///proc/self/environ", "ftp://h/x", "javascript:alert(1)",
          "data:image/png;base64,AA", "http://user:pw@h/x", "https://@h/x", "http:///x",
          "http://:80/x", "http://h/a b", "http://h/\x1b[0m", "https//h", "http://[]/x"})
        EXPECT_FALSE(engine::Http::IsWebAddress(bad)) << bad;
}

TEST_F(HttpTest, NoMoreThanTheCapRunAtOnceAndTheRestWaitTheirTurn) {
    std::atomic<int> inside{0}, most{0};
    server.Route("/slow", [&](const std::string&) {
        const int now = ++inside;
        // Raises the high-water mark without a lock. A failed exchange reloads seen, so the loop
        // ends once this count is stored or another thread has stored one at least as high.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Keeps each handler busy long enough for requests to overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        --inside;
        return LocalHttpServer::Reply::Of(200, "ok");
    });
    const int previous = engine::Http::MaxActiveTransfers();
    engine::Http::SetMaxActiveTransfers(3);
    // The result is dropped on purpose, so that a peak from earlier tests does not count in the
    // last check.
    engine::Http::TakePeakActiveTransfers();
    std::vector<engine::WebRequestPtr> rs;
    for (int i = 0; i < 12; ++i)
        rs.push_back(WebRequest::Get(server.url("/slow")));
    for (auto& r : rs)
        Settle(r);
    // The setting is shared by the process, so it goes back before the checks, once the transfers
    // are over.
    engine::Http::SetMaxActiveTransfers(previous);
    for (auto& r : rs)
        EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(server.hits("/slow"), 12);
    EXPECT_LE(most.load(), 3);
    // Handlers need not all overlap on the server side, so only a range is asked there, while the
    // client's own peak must be exactly 3.
    EXPECT_GT(most.load(), 1);
    EXPECT_EQ(engine::Http::TakePeakActiveTransfers(), 3);
}

TEST(HttpAddress, RemoteRequestsRefuseLocalFilesWithoutReadingThem) {
    const auto file = std::filesystem::temp_directory_path() / "rl_http_remote.txt";
    // The file really exists, so a failure cannot come from a missing file.
    std::ofstream(file) << "secret";
    auto plain = WebRequest::GetRemote(file.string());
    auto url = WebRequest::GetRemote("file://" + file.string());
    Settle(plain);
    Settle(url);
    for (auto* r : {plain.get(), url.get()}) {
        EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
        // Position 0 means the error starts with the refusal: the address was turned down for its
        // form.
        EXPECT_EQ(r->error().find("Refused address (not http or https): "), 0u) << r->error();
        EXPECT_TRUE(r->bytes().empty());
    }
    std::filesystem::remove(file);
}

TEST(HttpLocal, WaitBlocksUntilPublished) {
    const auto file = std::filesystem::temp_directory_path() / "rl_http_wait.txt";
    std::ofstream(file) << "x";
    auto r = WebRequest::Get(file.string());
    bool called = false;
    r->OnComplete([&](const WebRequest&) { called = true; });
    // No Pump is called here, so Wait itself has to publish the result and run the handler before
    // it returns.
    r->Wait();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(called);
    std::filesystem::remove(file);
}

TEST_F(HttpTest, ManyRequestsRunSideBySide) {
    std::atomic<int> inside{0}, most{0};
    server.Route("/slow", [&](const std::string&) {
        const int now = ++inside;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        --inside;
        return LocalHttpServer::Reply::Of(200, "ok");
    });
    std::vector<engine::WebRequestPtr> rs;
    for (int i = 0; i < 4; ++i)
        rs.push_back(WebRequest::Get(server.url("/slow")));
    for (auto& r : rs)
        Settle(r);
    for (auto& r : rs)
        EXPECT_TRUE(r->ok()) << r->error();
    // Two handlers at once are enough proof; how many of the four meet depends on scheduling.
    EXPECT_GT(most.load(), 1) << "transfers overlapped on the one worker thread";
}

}  // namespace
