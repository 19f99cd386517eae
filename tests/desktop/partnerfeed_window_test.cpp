// The partner feed in the real window: the game fetches a feed from a local server, the menu
// shows its two partner buttons and its full-screen picture, and the close button closes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DesktopFixture.h"
#include "RunTool.h"
#include "content/SelfAdsPictures.h"
#include "platform/services/ImageCodec.h"
#include "support/FeedRoute.h"
#include "support/LocalHttpServer.h"
#include "support/SettledConsent.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

// Runs the whole game as a separate process against a local HTTP server and compares its
// screenshots with the pictures that were served. The helpers encode a texture as PNG for the
// server, decode a screenshot from disk, and read and compare single pixels. The fixture gives the
// run a temporary directory, which holds the game's data, the script and the screenshots. Within
// the test, the feed, settings and script must be in place before RunTool() starts the game, and
// the screenshots are read after it has ended.
std::string Png(const engine::Texture& t) {
    const auto bytes = engine::ImageCodec::EncodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

engine::TexturePtr Load(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The extra parentheses keep this line from being parsed as a function declaration. The stream
    // is binary so that no byte of the PNG is translated.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return engine::ImageCodec::Decode(bytes);
}

Rgb Pixel(const engine::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b) {
    // The margin of 40 per channel leaves room for the blending of texels when the pictures are
    // scaled up by 1.6.
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}

class PartnerFeedWindow : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("redline-feed-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "data");
        testsupport::SettleConsentRegion(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, so leftover files neither fail
        // the test nor keep the base TearDown() from running.
        fs::remove_all(dir_, ec);
        DesktopTest::TearDown();
    }
    fs::path dir_;
};

TEST_F(PartnerFeedWindow, TheMenuShowsTwoPartnerButtonsAndTheFullScreenPictureCloses) {
    const auto& art = content::PromotedGames();
    const engine::TexturePtr neon = content::DrawPromoPicture(60, 60, art[0]);
    const engine::TexturePtr dune = content::DrawPromoPicture(60, 60, art[3]);
    const engine::TexturePtr sky = content::DrawPromoPicture(400, 240, art[2]);
    LocalHttpServer server;
    // The two entries with adtype 0 are expected as WLTButton0 and WLTButton1, with no third
    // button; the one with adtype 1 is expected as WLTFull.
    testsupport::RouteFeed(
        server,
        "<game><id>4</id><ads>"
        "<ad><adtype>0</adtype><name>Neon Drift</name><package>com.partner.neondrift</package>"
        "<img>{server}/pictures/neon.png</img><filename>neon.png</filename></ad>"
        "<ad><adtype>0</adtype><name>Dune Rally</name><package>com.partner.dunerally</package>"
        "<img>{server}/pictures/dune.png</img><filename>dune.png</filename></ad>"
        "<ad><adtype>1</adtype><name>Sky Courier</name><package>com.partner.skycourier</package>"
        "<img>{server}/pictures/sky.png</img><filename>sky.png</filename></ad>"
        "</ads></game>",
        {{"neon.png", Png(*neon)}, {"dune.png", Png(*dune)}, {"sky.png", Png(*sky)}});
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the game starts. The same holds for the script below.
    std::ofstream(dir_ / "data" / "settings.json")
        << R"({"kit": {"partnerFeed": {"url": ")" << server.url("/feed") << R"("}}})";
    const fs::path open = dir_ / "open.png", closed = dir_ / "closed.png";
    std::ofstream(dir_ / "script.txt") << "wait 3\n"
                                          "expect-shown WLTButton0\n"
                                          "expect-shown WLTButton1\n"
                                          "expect-hidden WLTButton2\n"
                                          "expect-shown WLTFull\n"
                                          "screenshot "
                                       << open.string()
                                       << "\n"
                                          "click WLTFullClose\n"
                                          "wait 0.3\n"
                                          "expect-hidden WLTFull\n"
                                          "screenshot "
                                       << closed.string() << "\n";
    const ToolResult r = RunTool("redline", {"--data-dir", (dir_ / "data").string(), "--script",
                                             (dir_ / "script.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const engine::TexturePtr a = Load(open), b = Load(closed);
    ASSERT_TRUE(a && b);
    // The pixel positions below hold for this width alone.
    ASSERT_EQ(a->width, 1280);
    // Scale 1280 / 800 = 1.6: the buttons are 96 pixels wide from (40, 40), 8 pixels apart;
    // the full-screen picture is 640 x 384, centred.
    for (const engine::Texture* shot : {a.get(), b.get()}) {
        // Position (48, 70) inside the button, divided by 1.6, is about (30, 44) in the 60x60
        // picture. Both screenshots are checked, since closing the large picture must leave the
        // buttons in place.
        EXPECT_TRUE(Near(Pixel(*shot, 40 + 48, 40 + 70), Pixel(*neon, 30, 44)));
        EXPECT_TRUE(Near(Pixel(*shot, 40 + 96 + 8 + 48, 40 + 70), Pixel(*dune, 30, 44)));
    }
    // Picture point (100, 150) times 1.6 is (160, 240). The 640x384 picture starts at (1280 - 640)
    // / 2 = 320 and (720 - 384) / 2 = 168.
    const Rgb centre = Pixel(*sky, 100, 150);
    EXPECT_TRUE(Near(Pixel(*a, 320 + 160, 168 + 240), centre));
    EXPECT_FALSE(Near(Pixel(*b, 320 + 160, 168 + 240), centre));
    // Copies the screenshots out before TearDown() deletes them, if the variable names a
    // directory. It must exist already: copy_file throws on failure and would fail the test.
    if (const char* keep = std::getenv("REDLINE_KEEP_SCREENSHOTS")) {
        fs::copy_file(open, fs::path(keep) / "partners.png", fs::copy_options::overwrite_existing);
        fs::copy_file(closed, fs::path(keep) / "partners-closed.png",
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace desktoptest
