// The feed request and the picture downloads against local servers, fault by fault.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "partnerfeed/AdsWL.h"
#include "partnerfeed/FeedFixture.h"
#include "partnerfeed/WLTAds.h"
#include "platform/services/Http.h"
#include "platform/services/JsonValue.h"
#include "support/LocalHttpServer.h"

namespace {

using feedtest::Ad;
using feedtest::AsText;
using feedtest::Envelope;
using feedtest::FeedXml;
using feedtest::Png;
using testsupport::LocalHttpServer;

// Answers every connection with a 200 whose body stops halfway through its Content-Length.
class CutShortServer {
  public:
    // Port 0 asks the system for a free port, and getsockname then reads back which one it gave.
    // The socket is listening before the thread starts, so a client that connects at once is
    // queued and not refused.
    explicit CutShortServer(std::string body) : body_(std::move(body)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag is set, then shutdown wakes the thread blocked in accept, whose
    // negative result ends Serve. Joining first would wait for a connection that may not come.
    ~CutShortServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // Handles one connection at a time on its own thread until accept fails or the flag is set.
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            std::string request;
            // The header may arrive in several pieces, so the end mark is searched for in
            // everything received so far and not just in the last piece.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // A client that closes or fails ends only the reading; the reply is still
                // attempted.
                if (n <= 0)
                    break;
                request.append(buf, static_cast<size_t>(n));
            }
            // Announces the full size although half is sent. The mismatch is what lets a client
            // notice that the body is incomplete.
            const std::string head =
                "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL on the sends keeps a client that has already left from ending the test
            // process with SIGPIPE.
            const std::string half = body_.substr(0, body_.size() / 2);
            ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
            ::send(c, half.data(), half.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destructor and read by the serving thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs the whole fetch against servers on the local machine and compares memory and disk
// afterwards. A test sets the endpoint and seeds the cache before CreateAds, because the layer
// loads the cached feed at start and then posts its request. A good answer is merged into the
// static AdsWL::gameWLManager and written to WL.wat, and its pictures are downloaded next. Tests
// wait for AdsWL::ret to become 0 when the feed should succeed, and Settle then lets the remaining
// work finish. The seeded feed has id 3 and one partner, so a failed fetch must leave exactly
// those.
class FeedFetch : public feedtest::FeedFixture {
  protected:
    // A cached feed with one partner and its picture, as a previous run left them.
    void SeedCache() {
        // The picture address is empty, so the seeded entry has only its file on disk to load
        // from.
        cachedDoc = FeedXml("<id>3</id>", {{"0", "Cached", "p.cached", "", "cached.png"}});
        WriteText(DataPath("WL.wat"), cachedDoc);
        cachedPicture = Png(4, 4, 0xff0000ff);
        WriteBytes(DataPath("cached.png"), cachedPicture);
    }
    // Checks the list in memory, the texture and the exact bytes on disk. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void ExpectCacheUntouched() {
        // Stops here on an empty list, before the lines below index it.
        ASSERT_EQ(AdsWL::gameWLManager.gameWLS.size(), 1u);
        EXPECT_EQ(AdsWL::gameWLManager.gameWLS[0].package, "p.cached");
        ASSERT_TRUE(AdsWL::gameWLManager.gameWLS[0].texture);
        EXPECT_EQ(ReadText(DataPath("WL.wat")), cachedDoc);
        EXPECT_EQ(ReadText(DataPath("cached.png")), AsText(cachedPicture));
        // No partial download may be left beside the finished picture.
        EXPECT_FALSE(std::filesystem::exists(DataPath("cached.png.part")));
    }
    std::string cachedDoc;
    std::vector<std::uint8_t> cachedPicture;
};

TEST_F(FeedFetch, WithoutAnEndpointTheRequestIsSkippedWithALogLine) {
    SeedCache();
    // UseFeedSettings is not called, so there is no address to post to.
    CreateAds();
    Frames(3);
    EXPECT_EQ(engine::Http::PendingCount(), 0);
    EXPECT_TRUE(log->Contains("no feed endpoint is configured"));
    ExpectCacheUntouched();
}

TEST_F(FeedFetch, AFeedIsPostedMergedCachedAndItsPicturesFetched) {
    LocalHttpServer server;
    std::string posted;
    // The three partners have packages that differ from p.cached, so they are added to the cached
    // entry and do not replace it.
    const std::string doc =
        FeedXml("<id>8</id>", {{"0", "One", "p.one", server.url("/one.png"), "one.png"},
                               {"0", "Two", "p.two", server.url("/two.png"), "two.png"},
                               {"1", "Full", "p.full", server.url("/full.png"), "full.png"}});
    server.Route("/feed", [&](const std::string& body) {
        // Kept so that the request body can be parsed and checked after the exchange.
        posted = body;
        return LocalHttpServer::Reply::Of(200, Envelope(0, "ok", doc));
    });
    for (const char* p : {"/one.png", "/two.png", "/full.png"})
        server.Route(p, LocalHttpServer::Reply::Of(200, AsText(Png(30, 20))));
    UseFeedSettings(server.url("/feed"));
    SeedCache();
    CreateAds();
    // This only shows that the feed was taken. The pictures are still under way, which is why
    // Settle follows.
    ASSERT_TRUE(RunUntil([&] { return AdsWL::ret == 0; }));
    Settle();

    const auto body = engine::JsonValue::Parse(posted);
    ASSERT_TRUE(body);
    // The request reports the version held at that moment, 3, although the answer then raises it
    // to 8. It is sent as text, not as a number.
    EXPECT_EQ((*body)["AdsWLVersion"].asString(), "3");  // the cached feed's version
    EXPECT_EQ((*body)["PackageName"].asString(), "com.redlinestudio.redlinehighway");
    EXPECT_EQ(AdsWL::gameWLManager.id, 8);
    const auto& list = AdsWL::gameWLManager.gameWLS;
    // One cached and three new entries make four, with the cached one still in front.
    ASSERT_EQ(list.size(), 4u);  // the cached entry stays
    EXPECT_EQ(list[0].package, "p.cached");
    // The file holds the feed document alone, without the JSON envelope that carried it.
    EXPECT_EQ(ReadText(DataPath("WL.wat")), doc);
    for (const char* f : {"one.png", "two.png", "full.png"})
        EXPECT_EQ(ReadText(DataPath(f)), AsText(Png(30, 20))) << f;
    // Scaled by 800 / 800 = 1 and loaded after the downloads.
    for (size_t i = 1; i < list.size(); ++i) {
        ASSERT_TRUE(list[i].texture) << i;
        EXPECT_EQ(list[i].texture->width, 30);
        EXPECT_EQ(list[i].texture->height, 20);
    }
}

TEST_F(FeedFetch, AFailedFeedRequestLeavesTheCachedFeed) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        const char* logged;
    };
    const std::string notXml = "this is not <xml";
    // Each row breaks one stage: HTTP status, waiting time, JSON, XML, type of data, root element,
    // result code. The text in the third column must appear in the log, so the right stage has to
    // reject it. The stalled reply would be valid if it came in time, and the rc 1 reply carries a
    // proper feed with id 9, so neither fails because of its content.
    const Case cases[] = {
        {"500", LocalHttpServer::Reply::Of(500, "oops"), "AdsWL: "},
        {"stall", LocalHttpServer::Reply::Of(200, Envelope(0, "", "<game/>")).Delay(2500),
         "AdsWL: "},
        {"not json", LocalHttpServer::Reply::Of(200, "<html>hello</html>"), "not a JSON object"},
        {"data not xml", LocalHttpServer::Reply::Of(200, Envelope(0, "ok", notXml)), "not XML"},
        {"data not text", LocalHttpServer::Reply::Of(200, R"({"rc":0,"msg":"","data":{"a":1}})"),
         "not a text"},
        {"root not game",
         LocalHttpServer::Reply::Of(200, Envelope(0, "ok", "<games><id>9</id></games>")),
         "root is not <game>"},
        {"rc 1",
         LocalHttpServer::Reply::Of(
             200, Envelope(1, "later", FeedXml("<id>9</id>", {{"0", "New", "p.new"}}))),
         "rc=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so TearDown comes first. Each case then starts
        // with fresh state, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        LocalHttpServer server;
        server.Route("/feed", c.reply);
        UseFeedSettings(server.url("/feed"));
        SeedCache();
        CreateAds();
        Frames(1);
        Settle();
        EXPECT_TRUE(log->Contains(c.logged)) << c.name;
        ExpectCacheUntouched();
        // The id stays at 3. A value of 9 would mean that a rejected document had been applied in
        // part.
        EXPECT_EQ(AdsWL::gameWLManager.id, 3);
        server.Stop();
    }
}

TEST_F(FeedFetch, ARefusedConnectionIsLoggedAndChangesNothing) {
    // Nothing listens on this port, so the connection itself fails and there is no HTTP status to
    // look at.
    UseFeedSettings("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/feed");
    SeedCache();
    CreateAds();
    Frames(1);
    Settle();
    EXPECT_TRUE(log->Contains("AdsWL: ", engine::Log::Level::Error));
    ExpectCacheUntouched();
}

TEST_F(FeedFetch, APictureThatFailsNeverReplacesTheCachedOne) {
    // At 40 x 40 it differs from the 4 x 4 cached picture in both bytes and width, so a wrong
    // replacement shows up in either check.
    const std::string good = AsText(Png(40, 40));
    // Lives outside the loop because one case captures it by reference.
    CutShortServer cutShort(good);
    struct Case {
        const char* name;
        // Sets up the fault on the server it is given and returns the picture address. It has to
        // be a function because each case gets a new server with its own port.
        std::function<std::string(LocalHttpServer&)> img;
    };
    // The two cut-short cases differ in where the loss shows. In the first the transfer is
    // complete and only the picture data is broken; in the second the body is shorter than its
    // Content-Length. A width of 2049 is one pixel past the 2048 that is still accepted.
    const Case cases[] = {
        {"404",
         [](LocalHttpServer& s) {
             s.Route("/c.png", LocalHttpServer::Reply::Of(404, "missing"));
             return s.url("/c.png");
         }},
        {"not a picture",
         [](LocalHttpServer& s) {
             s.Route("/c.png", LocalHttpServer::Reply::Of(200, "<html>error page</html>"));
             return s.url("/c.png");
         }},
        {"picture cut short at the source",
         [good](LocalHttpServer& s) {
             s.Route("/c.png", LocalHttpServer::Reply::Of(200, good.substr(0, good.size() / 2)));
             return s.url("/c.png");
         }},
        {"transfer cut short", [&cutShort](LocalHttpServer&) { return cutShort.url("/c.png"); }},
        {"picture too large",
         [](LocalHttpServer& s) {
             s.Route("/c.png", LocalHttpServer::Reply::Of(200, AsText(Png(2049, 1))));
             return s.url("/c.png");
         }},
        {"stall",
         [good](LocalHttpServer& s) {
             s.Route("/c.png", LocalHttpServer::Reply::Of(200, good).Delay(2500));
             return s.url("/c.png");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LocalHttpServer server;
        // Called before the document is built, since the address becomes part of it.
        const std::string img = c.img(server);
        // A second partner whose picture arrives: every picture is taken again after it.
        server.Route("/other.png", LocalHttpServer::Reply::Of(200, AsText(Png(6, 6))));
        // Reuses the package p.cached, so the entry is replaced and the list ends with two
        // partners, not three.
        const std::string doc = FeedXml(
            "<id>3</id>", {{"0", "Cached", "p.cached", img, "cached.png"},
                           {"0", "Other", "p.other", server.url("/other.png"), "other.png"}});
        server.Route("/feed", LocalHttpServer::Reply::Of(200, Envelope(0, "ok", doc)));
        UseFeedSettings(server.url("/feed"));
        SeedCache();
        CreateAds();
        // The feed itself succeeds in every case; only the picture fails.
        ASSERT_TRUE(RunUntil([] { return AdsWL::ret == 0; }));
        Settle();
        EXPECT_EQ(ReadText(DataPath("cached.png")), AsText(cachedPicture));
        EXPECT_FALSE(std::filesystem::exists(DataPath("cached.png.part")));
        ASSERT_EQ(AdsWL::gameWLManager.gameWLS.size(), 2u);
        ASSERT_TRUE(AdsWL::gameWLManager.gameWLS[0].texture);
        // Width 4 shows that the replaced entry was given the old picture from disk.
        EXPECT_EQ(AdsWL::gameWLManager.gameWLS[0].texture->width, 4);
        ASSERT_TRUE(AdsWL::gameWLManager.gameWLS[1].texture);
        // Width 6 shows that pictures were loaded again after the downloads, so the check on the
        // first entry was made after that pass.
        EXPECT_EQ(AdsWL::gameWLManager.gameWLS[1].texture->width, 6);
        server.Stop();
    }
}

TEST_F(FeedFetch, UnsafeNamesAndAddressesAreNeitherDownloadedNorRead) {
    LocalHttpServer server;
    // The address really serves a picture, so a name that slipped through would show up as a hit
    // and a file.
    server.Route("/x.png", LocalHttpServer::Reply::Of(200, AsText(Png(8, 8))));
    // A picture outside the data directory that a feed must not reach.
    WriteBytes(dataDir.parent_path() / "outside.png", Png(8, 8));
    // The first three have a usable address but a bad file name: one leaves the directory, one
    // names a subdirectory and one is not a picture. The fourth has a good name but a file
    // address.
    const std::string doc =
        FeedXml("", {{"0", "Up", "p.up", server.url("/x.png"), "../outside.png"},
                     {"0", "Sub", "p.sub", server.url("/x.png"), "sub/x.png"},
                     {"0", "Prefs", "p.prefs", server.url("/x.png"), "prefs.sqlite"},
                     {"0", "File", "p.file",
                      "file://" + (dataDir.parent_path() / "outside.png").string(), "file.png"}});
    server.Route("/feed", LocalHttpServer::Reply::Of(200, Envelope(0, "ok", doc)));
    UseFeedSettings(server.url("/feed"));
    CreateAds();
    ASSERT_TRUE(RunUntil([] { return AdsWL::ret == 0; }));
    Settle();
    // Refusal comes before the request, so the server is not contacted at all.
    EXPECT_EQ(server.hits("/x.png"), 0);
    EXPECT_FALSE(std::filesystem::exists(DataPath("file.png")));
    EXPECT_FALSE(std::filesystem::exists(DataPath("prefs.sqlite")));
    // A refused picture does not drop its partner; the entry stays, without a texture.
    ASSERT_EQ(AdsWL::gameWLManager.gameWLS.size(), 4u);
    for (const GameWL& g : AdsWL::gameWLManager.gameWLS)
        EXPECT_FALSE(g.texture) << g.package;
    EXPECT_TRUE(log->Contains("picture file name refused"));
    EXPECT_TRUE(log->Contains("not http(s)"));
}

TEST_F(FeedFetch, AnEndpointThatIsNotAWebAddressIsNotRead) {
    // The file holds a complete, valid answer. If the path were read as an endpoint, partner p.l
    // would appear in the list, which starts empty because nothing is cached.
    WriteText(DataPath("local.json"), Envelope(0, "", FeedXml("<id>5</id>", {{"0", "L", "p.l"}})));
    UseFeedSettings(DataPath("local.json").string());
    CreateAds();
    Frames(1);
    Settle();
    EXPECT_TRUE(AdsWL::gameWLManager.gameWLS.empty());
    EXPECT_TRUE(log->Contains("not an http(s) address"));
}

}  // namespace
