// redline-adserver --feed FILE: the partner feed in its envelope and the pictures it names.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/Texture.h"
#include "platform/services/ImageCodec.h"
#include "support/AdServerProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::AdServerProcess;

// Encodes a w by h texture as PNG. The body check below encodes again and compares, so equal sizes
// must give equal bytes.
std::string PngText(int w, int h) {
    engine::Texture t(w, h);
    const auto bytes = engine::ImageCodec::EncodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

// Covers both halves of the feed service: the envelope's data carries the feed with its {server}
// mark filled in, and a picture can be fetched only when the feed names it.
TEST(AdServerFeedTest, AnswersThePostWithTheFeedAndServesOnlyThePicturesItNames) {
    test::TempDir dir("adserver-feed");
    const auto feed = dir.path() / "feed.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server starts and reads it.
    std::ofstream(feed) << "<game><id>5</id><ads><ad><package>p.a</package>"
                           "<img>{server}/pictures/a.png</img><filename>a.png</filename></ad>"
                           "</ads></game>";
    std::ofstream(dir.path() / "a.png", std::ios::binary) << PngText(3, 2);
    std::ofstream(dir.path() / "b.png", std::ios::binary) << PngText(3, 2);
    AdServerProcess server({"--feed", feed.string()});
    ASSERT_TRUE(server.running()) << server.startOutput();
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(5, 0);

    auto res = client.Post("/feed", R"({"PackageName": "x"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // With exceptions off, a malformed body gives a discarded value, which fails the object check
    // and prints the body.
    const auto envelope = nlohmann::json::parse(res->body, nullptr, false);
    ASSERT_TRUE(envelope.is_object()) << res->body;
    // The default of -1 makes a missing rc fail as well.
    EXPECT_EQ(envelope.value("rc", -1), 0);
    const std::string data = envelope.value("data", "");
    // The mark must become the server's own base URL, including the port this process got.
    EXPECT_NE(data.find("<img>" + server.url("/pictures/a.png") + "</img>"), std::string::npos)
        << data;

    struct Case {
        const char* path;
        int status;
    };
    // b.png lies beside the feed but the feed does not name it; the others are no names at all.
    for (const Case& c : {Case{"/pictures/a.png", 200}, Case{"/pictures/b.png", 404},
                          Case{"/pictures/..%2Ffeed.xml", 404}, Case{"/pictures/feed.xml", 404}}) {
        auto pic = client.Get(c.path);
        ASSERT_TRUE(pic) << c.path;
        EXPECT_EQ(pic->status, c.status) << c.path;
        if (c.status == 200) {
            // The picture must arrive as an image and byte for byte as written to the directory.
            EXPECT_EQ(pic->get_header_value("Content-Type"), "image/png");
            EXPECT_EQ(pic->body, PngText(3, 2));
        }
    }
}

// Without --feed the same POST gets a 404, not an empty envelope.
TEST(AdServerFeedTest, WithoutAFeedThereIsNone) {
    AdServerProcess server;
    ASSERT_TRUE(server.running()) << server.startOutput();
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post("/feed", "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

}  // namespace
