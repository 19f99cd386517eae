// The real game against a local feed server: what a player sees in the menu, and that the app
// signature the feed carries leaves no trace in the log file, the terminal or the events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "partnerfeed/FeedFixture.h"
#include "support/AdServerProcess.h"
#include "support/FeedRoute.h"
#include "support/GameScript.h"
#include "support/LocalHttpServer.h"

namespace {

using feedtest::Ad;
using feedtest::AsText;
using feedtest::FeedXml;
using feedtest::Png;
using testsupport::LocalHttpServer;

// Forty characters, so the trace search in the last test gets eight windows of twelve out of it.
constexpr const char* kSign = "9f8e7d6c5b4a39281706f5e4d3c2b1a098765432";

// A feed server: POST /feed answers with the document, the pictures it names are served.
struct FeedServer {
    LocalHttpServer http;
    std::string document;
    FeedServer() {
        // The two entries that start with "0" name 60x60 pictures and the one with "1" a 400x240
        // picture. The tests expect them as two buttons and one full-screen picture, so a change
        // here must be matched in the scripts.
        document = testsupport::RouteFeed(
            http,
            FeedXml(
                "<id>21</id><admobbannerid>ca-app-pub-1111111111111111/2222222222"
                "</admobbannerid><chartboostappsign>" +
                    std::string(kSign) + "</chartboostappsign>",
                {{"0", "Neon Drift", "com.partner.neondrift", "{server}/pictures/neon.png",
                  "neon.png"},
                 {"0", "Harbor", "com.partner.harbor", "{server}/pictures/harbor.png",
                  "harbor.png"},
                 {"1", "Sky Courier", "com.partner.sky", "{server}/pictures/sky.png", "sky.png"}}),
            {{"neon.png", AsText(Png(60, 60, 0x20c0f0ff))},
             {"harbor.png", AsText(Png(60, 60, 0xf0a020ff))},
             {"sky.png", AsText(Png(400, 240, 0x4060e0ff))}});
    }
};

// A file that cannot be opened gives an empty string, in which no search finds anything. Callers
// that look for the absence of text need other proof that there was something to read.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FeedRun : public ::testing::Test {
  protected:
    void PointAt(const std::string& feedUrl) {
        // The output stream does not create directories, so the data directory has to exist before
        // the settings are written.
        std::filesystem::create_directories(game.dataDir());
        // The stream is a temporary and closes at the end of the statement, so the settings are
        // complete on disk before the game starts. The address is inserted unescaped and must hold
        // no quote or backslash.
        std::ofstream(game.dataDir() / "settings.json")
            << R"({"kit": {"partnerFeed": {"url": ")" << feedUrl << R"("}}})";
    }
    void PointAt(const FeedServer& server) { PointAt(server.http.url("/feed")); }
    test::GameScript game;
};

TEST_F(FeedRun, TheGameReadsTheAdServersFeed) {
    test::TempDir dir("feed-adserver");
    // Written and closed before the server process below is given its path.
    std::ofstream(dir / "feed.xml") << FeedXml(
        "<id>2</id>",
        {{"0", "Neon Drift", "com.partner.neondrift", "{server}/pictures/neon.png", "neon.png"},
         {"0", "Harbor", "com.partner.harbor", "{server}/pictures/harbor.png", "harbor.png"},
         {"1", "Sky", "com.partner.sky", "{server}/pictures/sky.png", "sky.png"}});
    for (const char* name : {"neon.png", "harbor.png", "sky.png"})
        std::ofstream(dir / name, std::ios::binary) << AsText(Png(60, 40));
    testsupport::AdServerProcess server({"--feed", (dir / "feed.xml").string()});
    // Without a running server the rest would fail for the wrong reason, so the test stops here
    // and shows what the process printed.
    ASSERT_TRUE(server.running()) << server.startOutput();
    PointAt(server.url("/feed"));
    const test::ScriptResult r = game.Run(
        "wait 3\nexpect-shown WLTButton0\nexpect-shown WLTButton1\nexpect-shown WLTFull\n"
        "click WLTFullClose\nwait 0.2\nexpect-hidden WLTFull\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The pictures end up in the data directory under the file names given last in each feed
    // entry.
    for (const char* name : {"neon.png", "harbor.png", "sky.png"})
        EXPECT_TRUE(std::filesystem::exists(game.dataDir() / name)) << name;
}

TEST_F(FeedRun, TheMenuShowsTwoPartnerButtonsAndTheFullScreenPictureCloses) {
    FeedServer server;
    PointAt(server);
    // Three partners give two buttons, not three, because the third entry is the full-screen
    // picture. After the close click the buttons must still be there.
    const test::ScriptResult r = game.Run(
        "wait 3\n"
        "expect-shown WLTButton0\n"
        "expect-shown WLTButton1\n"
        "expect-hidden WLTButton2\n"
        "expect-shown WLTFull\n"
        "click WLTFullClose\n"
        "wait 0.2\n"
        "expect-hidden WLTFull\n"
        "expect-hidden WLTFullClose\n"
        "expect-shown WLTButton0\n"
        "dump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One run asks for the feed once and for the full-screen picture once; a repeated download
    // would show up here.
    EXPECT_EQ(server.http.hits("/feed"), 1);
    EXPECT_EQ(server.http.hits("/pictures/sky.png"), 1);
    // The script dumps after the picture was closed, so this also shows that the click did not
    // leave the scene.
    EXPECT_EQ(r.Dump(-1)["scene"].asString(), "Garage");
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "WL.wat"));
}

TEST_F(FeedRun, TheAppSignatureLeavesNoTrace) {
    FeedServer server;
    PointAt(server);
    const test::ScriptResult r =
        game.Run("wait 3\nexpect-shown WLTFull\ndump\n", "--kit-inspector");
    // A failed run could leave little output, and searching that would prove nothing.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The inspector is up and says only that there is a signature.
    EXPECT_NE(r.Text(-1, "TxtConsent").find("3 partners, app signature set"), std::string::npos)
        << r.Text(-1, "TxtConsent");
    ASSERT_EQ(server.http.hits("/feed"), 1);
    const std::string log = Slurp(game.dataDir() / "log.txt");
    // Shows that the log is not empty before the signature is searched for in it.
    ASSERT_NE(log.find("AdsWL: "), std::string::npos);  // the feed was read and logged
    ASSERT_NE(log.find("ca-app-pub-1111111111111111/2222222222"), std::string::npos);
    // The position in this list is the "source" number a failure prints: 0 is the log, 4 is
    // WL.wat.
    const std::string traces[] = {
        log,
        r.err,
        r.out,
        Slurp(game.dataDir() / "analytics" / "events.jsonl"),
        Slurp(game.dataDir() / "WL.wat"),
    };
    // Any sizeable piece of the signature counts as a trace.
    const std::string sign(kSign);
    for (size_t i = 0; i < std::size(traces); ++i)
        for (size_t at = 0; at + 12 <= sign.size(); at += 4)
            EXPECT_EQ(traces[i].find(sign.substr(at, 12)), std::string::npos)
                << "source " << i << " holds part of the signature";
}

}  // namespace
