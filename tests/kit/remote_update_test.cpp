// Kit start-up against a real local backend: the remote catalogue arrives over HTTP, is stored
// and parsed, its pictures are downloaded once; failures of every kind change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/KitReset.h"
#include "kit/config/SDKConfigImp.h"
#include "kit/config/SDKImp.h"
#include "kit/config/SDKMgr.h"
#include "kit/remoteconfig/FireBaseMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/PictureCache.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/services/Backend.h"
#include "platform/services/Http.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/JsonValue.h"
#include "platform/services/PreferenceStore.h"
#include "support/LocalHttpServer.h"

namespace {

using kittest::CatalogueXml;
using kittest::Game;
using QorinSDK::SelfAds::SelfAdsMgr;
using testsupport::LocalHttpServer;

// Runs the kit's whole start-up against an HTTP server inside the test process. The server answers
// /rc with a JSON object that carries the catalogue XML, and that XML names picture addresses on
// the same server. A test sets its routes and settings first, calls StartKit, then pumps frames
// until a file, a log line or a status shows that the background work got far enough. After some
// more frames it compares the data directory, the log, the recorded event names and the server's
// hit counts. Routes may be swapped while the kit runs, but the backend address has to be in the
// settings before StartKit.
std::string Png(unsigned char shade) {
    engine::Texture t(4, 4);
    std::fill(t.pixels.begin(), t.pixels.end(), shade);
    auto bytes = engine::ImageCodec::EncodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

// The catalogue XML travels as one JSON string value under SelfGamesConfig. Key is a plain second
// value, so tests can tell that ordinary values arrive too, through the log line and through
// GetValue.
std::string RemoteValues(const std::string& catalogue) {
    engine::JsonObjectWriter w;
    w.Add("SelfGamesConfig", catalogue).Add("Key", "hello");
    return w.str();
}

// The local catalogue has version 1 and one game, so remote catalogues of version 2 and up count
// as newer. The server is a member, which gives each test fresh routes and hit counts.
class RemoteUpdateTest : public kittest::KitFixture {
  protected:
    // The base SetUp runs first because the lines after it write into the fixture's directories.
    // Logging is switched on since many checks read log lines. The two pictures have different
    // shades, 40 and 90, so one pixel tells which of them was saved.
    void SetUp() override {
        KitFixture::SetUp();
        WriteText(assetsDir / "appConfig.json", R"({"IsTestAd": false, "LogEnable": true})");
        UseLocalCatalogue(CatalogueXml({{"Local", "com.local.one", "2"}}, "1"));
        server.Route("/icon.png", LocalHttpServer::Reply::Of(200, Png(40)));
        server.Route("/image.png", LocalHttpServer::Reply::Of(200, Png(90)));
        PointBackendAt(server.url("/rc"));
    }
    // Tests that need another address call this again after SetUp and before StartKit.
    void PointBackendAt(const std::string& url) {
        UseKitSettings("\"backend\": {\"remoteConfigUrl\": \"" + url + "\"}");
    }
    // Each catalogue built here is the same single game with weight 3; the version alone differs.
    // r_icon.png and r_image.png are the names the pictures get in the data directory, while the
    // addresses say where they are fetched from.
    std::string Catalogue(const std::string& version) {
        return CatalogueXml({{"Remote", "com.remote.one", "3", "r_icon.png",
                              server.url("/icon.png"), "r_image.png", server.url("/image.png")}},
                            version);
    }
    // Returns before the remote fetch has ended, so callers wait with RunUntil. A second start in
    // the same process needs Restart first, because InitSDK does nothing once the kit is
    // initialised.
    void StartKit() {
        QorinSDK::SDKMgr::Instance().InitSDK(std::make_shared<SDKImp>(),
                                             std::make_shared<SDKConfigImp>());
    }
    // True after a failed fetch as well as a good one: the status line is looked for without its
    // value. Use it to wait, and check the outcome separately.
    bool FetchFinished() const { return log->Contains("FireBase: LastFetchStatus: "); }
    // A new process on the same data directory.
    void Restart() {
        QorinSDK::ResetKitState();
        engine::Engine::Reset();
        // Without this, FetchFinished would find the status line of the run before and return true
        // at once.
        log->Clear();
        UseLocalCatalogue(CatalogueXml({{"Local", "com.local.one", "2"}}, "1"));
    }

    LocalHttpServer server;
};

TEST_F(RemoteUpdateTest, NewerCatalogueIsStoredParsedAndItsPicturesFetchedOnce) {
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(Catalogue("5"))));
    // The preferences are kept on disk in the data directory so that the first-start key survives
    // Restart. The second half closes and reopens them, and expects no first-start event.
    engine::PlayerPrefs::Open(dataDir);
    StartKit();
    // The two downloads may finish in either order, so both files are waited for.
    ASSERT_TRUE(RunUntil([&] {
        return std::filesystem::exists(DataPath("r_icon.png")) &&
               std::filesystem::exists(DataPath("r_image.png"));
    }));
    // The files on disk are just the sign to go on; these frames let the rest of the work finish
    // before the events and the list are read.
    Settle();
    EXPECT_EQ(ReadText(DataPath("RemoteSelfAdsXMLData")), Catalogue("5"));
    auto& mgr = SelfAdsMgr::Instance();
    ASSERT_EQ(mgr.RemoteSelfAdsList.size(), 1u);
    auto icon = mgr.RemoteSelfAdsList[0]->GetSpriteIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels[0], 40) << "the cached download, not a default";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("InitSDKFirst"));
    EXPECT_TRUE(LogHas("FetchRemoteConfig Key: hello"));

    const std::vector<std::string> expectedStart = {"InitSDK",
                                                    "InitSDK_InitSDKFirst",
                                                    "InitSDK_InitAppConfig",
                                                    "InitSDK_InitAppConfig_Success",
                                                    "InitSDK_InitSelfAds",
                                                    "InitSDK_InitSelfAds_Success",
                                                    "InitSDK_InitFirebase",
                                                    "Firebase_FetchData",
                                                    "InitSDK_InitFirebase_Available"};
    auto names = LoggedEventNames();
    // Stops here when there are too few names, because the range built next would otherwise run
    // past the end of the list.
    ASSERT_GE(names.size(), expectedStart.size());
    // The first nine events are compared in exact order. Those that depend on the network are
    // looked up by name below, since their position may vary.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expectedStart.size()),
              expectedStart);
    EXPECT_NE(std::find(names.begin(), names.end(), "Firebase_FetchData_FetchComplete_Succes"),
              names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Firebase_GetValue_SelfGamesConfig"),
              names.end());
    // The number at the end of the event name is the version of the catalogue that was stored.
    EXPECT_NE(std::find(names.begin(), names.end(), "SelfAds_UpdateRemoteSelfAdsXMLData_5"),
              names.end());
    // One success for the icon and one for the image.
    EXPECT_EQ(std::count(names.begin(), names.end(), "HttpDownload_Success"), 2);
    EXPECT_EQ(server.hits("/icon.png"), 1);

    // The same server again, as a second run: nothing changes.
    engine::PlayerPrefs::Close();
    // Taken after the first run has settled. The second run gets the same text from the server, so
    // comparing contents could not show a needless rewrite; the time stamp can.
    const auto stamp = std::filesystem::last_write_time(DataPath("RemoteSelfAdsXMLData"));
    // The events file lives in the data directory and keeps growing over both runs, so this count
    // marks where the second run begins.
    const auto eventsBefore = LoggedEventNames().size();
    Restart();
    engine::PlayerPrefs::Open(dataDir);
    StartKit();
    // No new file is expected this time, so the wait is on the status line in the log.
    ASSERT_TRUE(RunUntil([&] { return FetchFinished(); }));
    Settle(30);
    EXPECT_EQ(std::filesystem::last_write_time(DataPath("RemoteSelfAdsXMLData")), stamp);
    EXPECT_EQ(server.hits("/icon.png"), 1);
    EXPECT_EQ(server.hits("/image.png"), 1);
    auto later = LoggedEventNames();
    // Just the events of the second run, cut off at the count taken before Restart.
    std::vector<std::string> second(later.begin() + static_cast<long>(eventsBefore), later.end());
    EXPECT_EQ(std::count(second.begin(), second.end(), "InitSDK_InitSDKFirst"), 0);
    for (const auto& n : second)
        EXPECT_EQ(n.find("SelfAds_UpdateRemoteSelfAdsXMLData"), std::string::npos) << n;
    EXPECT_EQ(SelfAdsMgr::Instance().RemoteSelfAdsList.size(), 1u)
        << "the stored copy is used again";
    engine::PlayerPrefs::Close();
}

TEST_F(RemoteUpdateTest, NewerCatalogueNamingCachedPicturesDoesNotFetchThemAgain) {
    // Shades 1 and 2 differ from the server's 40 and 90, so a download that replaced these files
    // would show in their bytes as well as in the hit counts.
    WriteText(DataPath("r_icon.png"), Png(1));
    WriteText(DataPath("r_image.png"), Png(2));
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(Catalogue("9"))));
    StartKit();
    ASSERT_TRUE(
        RunUntil([&] { return std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")); }));
    // The stored catalogue appears before a picture download would have ended; these frames give
    // an unwanted request the time to reach the server.
    Settle(20);
    EXPECT_EQ(server.hits("/icon.png"), 0);
    EXPECT_EQ(ReadText(DataPath("r_icon.png")), Png(1));
}

// One way for the catalogue request to fail. The label becomes the test's name, and logLine is
// text that must turn up in the log for this kind of failure.
struct FetchFailure {
    const char* label;
    LocalHttpServer::Reply reply;
    const char* logLine;
};

class RemoteFetchFailure : public RemoteUpdateTest,
                           public ::testing::WithParamInterface<FetchFailure> {};

// The backend address is right in each case and only the answer is bad. What must remain is the
// state from before the fetch: no stored catalogue, and the one local game still on offer.
TEST_P(RemoteFetchFailure, ChangesNothingAndTheGameGoesOn) {
    server.Route("/rc", GetParam().reply);
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return FetchFinished(); }));
    Settle(10);
    EXPECT_FALSE(std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")));
    EXPECT_TRUE(LogHas(GetParam().logLine)) << GetParam().logLine;
    auto names = LoggedEventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Firebase_FetchData_FetchComplete_Failur"),
              names.end());
    EXPECT_EQ(SelfAdsMgr::Instance().SelfAdsList.size(), 1u);
    EXPECT_EQ(SelfAdsMgr::Instance().GetSelfAd()->Name(), "Local");
    // Frames go on after the failure, to see that the kit still runs.
    Frames(5);
}

// Stalls and OverCap rest on limits set elsewhere: 3000 ms has to exceed the request timeout, and
// 70000 characters the body limit. Raising either limit would turn these cases into successful
// fetches. The bodies of both are proper JSON objects, so the delay or the size alone makes them
// fail, whereas NotAnObject is valid JSON of the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFetchFailure,
    ::testing::Values(
        FetchFailure{"Throttled", LocalHttpServer::Reply::Of(429).Header("Retry-After", "3600"),
                     "Fetch throttled until"},
        FetchFailure{"ServerError", LocalHttpServer::Reply::Of(500, "boom"), "HTTP/1.1 500"},
        FetchFailure{"Stalls", LocalHttpServer::Reply::Of(200, "{}").Delay(3000),
                     "Fetch failed for another reason"},
        FetchFailure{
            "OverCap",
            LocalHttpServer::Reply::Of(200, "{\"x\": \"" + std::string(70000, 'x') + "\"}"),
            "size limit"},
        FetchFailure{"NotAnObject", LocalHttpServer::Reply::Of(200, "[1, 2]"),
                     "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.label); });

// Here there is no HTTP answer at all, as nothing listens on the port. It is logged with the same
// text as a stalled request.
TEST_F(RemoteUpdateTest, RefusedConnectionIsAFailedFetch) {
    PointBackendAt("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/rc");
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return FetchFinished(); }));
    EXPECT_FALSE(std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")));
    EXPECT_TRUE(LogHas("Fetch failed for another reason"));
}

TEST_F(RemoteUpdateTest, ThrottledFetchKeepsTheActivatedValuesReadable) {
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(Catalogue("5"))));
    StartKit();
    ASSERT_TRUE(
        RunUntil([&] { return std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")); }));
    // The first fetch has been stored by now, so the swapped route affects just the second one,
    // made by hand below.
    server.Route("/rc", LocalHttpServer::Reply::Of(429).Header("Retry-After", "60"));
    // -1 stands for no answer yet. The callback writes to this local variable, so the test must
    // wait for it before going on.
    int status = -1;
    auto& remote = QorinSDK::RemoteConfig::FireBaseMgr::Instance().FireBaseRemoteConfig;
    remote.FetchDataAsync([&](int s) { status = s; });
    ASSERT_TRUE(RunUntil([&] { return status != -1; }));
    EXPECT_EQ(status, 1);
    // The value comes from the first fetch; the throttled one must not clear it. An unknown key
    // gives the caller's default, or nullopt when none was passed.
    EXPECT_EQ(remote.GetValue("Key"), "hello");
    EXPECT_EQ(remote.GetValue("Unknown", "fallback"), "fallback");
    EXPECT_EQ(remote.GetValue("Unknown"), std::nullopt);
}

// There is no log text here, unlike FetchFailure, because each case is judged by the files and the
// picture shown.
struct PictureFailure {
    const char* label;
    LocalHttpServer::Reply reply;
};

class PictureDownloadFailure : public RemoteUpdateTest,
                               public ::testing::WithParamInterface<PictureFailure> {};

TEST_P(PictureDownloadFailure, WritesNothingAndShowsTheDefault) {
    server.Route("/icon.png", GetParam().reply);
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(Catalogue("2"))));
    // The default is 2 by 2 and the server's pictures are 4 by 4, so the width alone tells which
    // one is shown.
    engine::Resources::RegisterTexture("SelfAds/Image/DefaultIcon",
                                       std::make_shared<engine::Texture>(2, 2));
    StartKit();
    // The icon is the picture that fails and cannot be waited for. The image has a good route, and
    // its file shows that the downloads were started.
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(DataPath("r_image.png")); }));
    Settle(20);
    EXPECT_FALSE(std::filesystem::exists(DataPath("r_icon.png")));
    // A broken download must not leave its partial file behind either.
    EXPECT_FALSE(std::filesystem::exists(DataPath("r_icon.png.part")));
    auto& mgr = SelfAdsMgr::Instance();
    ASSERT_EQ(mgr.RemoteSelfAdsList.size(), 1u);
    auto icon = mgr.RemoteSelfAdsList[0]->GetSpriteIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 2) << "the default picture";
}

// NotAPicture arrives with status 200 and a small body, so only its content can give it away.
// Stalls serves a real picture, which leaves the delay as the reason for failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDownloadFailure,
    ::testing::Values(
        PictureFailure{"ServerError", LocalHttpServer::Reply::Of(500, "no")},
        PictureFailure{"OverCap", LocalHttpServer::Reply::Of(200, std::string(70000, 'p'))},
        PictureFailure{"NotAPicture", LocalHttpServer::Reply::Of(200, "<html>oops</html>")},
        PictureFailure{"Stalls", LocalHttpServer::Reply::Of(200, Png(3)).Delay(3000)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RemoteUpdateTest, PictureNamesThatAreNotPlainFileNamesAreNeverFetched) {
    // Both addresses work, so zero hits can only come from the file names. Joined to the data
    // directory, ../escape.png would land in its parent, which is checked below. settings.json has
    // no directory part and is refused all the same.
    const std::string xml =
        CatalogueXml({{"Evil", "com.evil.one", "1", "../escape.png", server.url("/icon.png"),
                       "settings.json", server.url("/image.png")}},
                     "3");
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(xml)));
    StartKit();
    ASSERT_TRUE(
        RunUntil([&] { return std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")); }));
    Settle(20);
    EXPECT_EQ(server.hits("/icon.png"), 0);
    EXPECT_EQ(server.hits("/image.png"), 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(DataPath("settings.json")));
}

TEST_F(RemoteUpdateTest, UnavailableBackendStillReleasesHeldNamesButFetchesNothing) {
    // The address is a working one, so zero hits on /rc are due to the enabled switch.
    UseKitSettings("\"backend\": {\"enabled\": false, \"remoteConfigUrl\": \"" + server.url("/rc") +
                   "\"}");
    StartKit();
    auto& mgr = QorinSDK::RemoteConfig::FireBaseMgr::Instance();
    // FirebaseInitialized turns true even when the backend is off, and the held event names are
    // released then. Whether remote values can be had is the separate question that
    // FirebaseInitializedAvailable answers.
    ASSERT_TRUE(RunUntil([&] { return mgr.FirebaseInitialized(); }));
    Settle(5);
    EXPECT_FALSE(mgr.FirebaseInitializedAvailable());
    EXPECT_EQ(server.hits("/rc"), 0);
    EXPECT_TRUE(QorinSDK::Analytics::Analytics::EventList.empty()) << "released to the adapter";
    EXPECT_TRUE(LogHas("UnavailableDisabled"));
}

// Whatever the remote side's settings are (disabled, or no address at all), the events are
// recorded in the local file, and nothing goes to the network.
TEST_F(RemoteUpdateTest, WithoutABackendTheLocalEventsFileIsStillWritten) {
    // The second text is wrapped in std::string so that both list elements have one type; with a
    // bare literal the loop's list could not be deduced.
    for (const std::string& backend :
         {"\"enabled\": false, \"remoteConfigUrl\": \"" + server.url("/rc") + "\"",
          std::string("\"enabled\": true, \"remoteConfigUrl\": \"\"")}) {
        SCOPED_TRACE(backend);
        // InitSDK does nothing on a kit that is already set up, so each round needs a fresh one.
        // The events are deleted as well, or the second round would find the names written by the
        // first.
        Restart();
        std::filesystem::remove_all(DataPath("analytics"));
        UseKitSettings("\"backend\": {" + backend + "}");
        StartKit();
        auto& mgr = QorinSDK::RemoteConfig::FireBaseMgr::Instance();
        ASSERT_TRUE(RunUntil([&] { return mgr.FirebaseInitialized(); }));
        Settle(5);
        EXPECT_FALSE(mgr.FirebaseInitializedAvailable());
        const auto names = LoggedEventNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "InitSDK"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "InitSDK_InitFirebase"), names.end());
        EXPECT_EQ(server.hits("/rc"), 0);
    }
}

}  // namespace

// Picture addresses come from the catalogue, which is outside data: only http(s) addresses are
// fetched. Each of these is refused before anything is opened, resolved or read; a local
// picture that a file read would have found never reaches the cache.
TEST_F(RemoteUpdateTest, PictureAddressesThatAreNotPlainWebAddressesAreRefusedUnopened) {
    // A real picture outside the data directory: if an address were read as a file path, it would
    // decode and be saved.
    const auto localPng = dataDir.parent_path() / "outside.png";
    WriteText(localPng, Png(77));
    // Opening a FIFO for reading normally blocks until a writer comes. A kit that opened this
    // address would hang or stay behind as a reader, and the check at the end looks for such a
    // reader.
    const auto fifo = dataDir.parent_path() / "picture.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    server.Route("/secret.png", LocalHttpServer::Reply::Of(200, Png(5)));
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::vector<std::pair<std::string, std::string>> addresses = {
        {"absolute path", localPng.string()},
        {"file url", "file://" + localPng.string()},
        {"ftp", "ftp://" + hostPort + "/secret.png"},
        {"javascript", "javascript:alert(1)"},
        {"data", "data:image/png;base64,iVBORw0KGgo="},
        {"fifo", fifo.string()},
        {"credentials", "http://user:secret@" + hostPort + "/secret.png"},
        {"relative path", "outside.png"},
        {"no host", "http:///secret.png"},
        {"control character", "http://" + hostPort + "/secret.png\n"},
    };
    std::vector<Game> games;
    // One address for each game, each with its own file name from p0.png to p9.png, so every
    // refusal can be counted and every file checked by itself.
    for (size_t i = 0; i < addresses.size(); ++i)
        games.push_back({"G" + std::to_string(i), "com.g." + std::to_string(i), "1",
                         "p" + std::to_string(i) + ".png", addresses[i].second});
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(CatalogueXml(games, "2"))));
    StartKit();
    ASSERT_TRUE(
        RunUntil([&] { return std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")); }));
    Settle(30);
    size_t refused = 0;
    // find must return 0, so the line has to start with this text; a mention further inside a line
    // does not count.
    for (const auto& line : log->lines())
        if (line.text.find("HttpDownload Error: Refused address (not http or https): ") == 0)
            ++refused;
    EXPECT_EQ(refused, addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_FALSE(std::filesystem::exists(DataPath("p" + std::to_string(i) + ".png")))
            << addresses[i].first;
    EXPECT_EQ(server.hits("/secret.png"), 0);
    const auto events = LoggedEventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "HttpDownload_Success"), 0);
    // Refused addresses are still reported as failed downloads, ten in all.
    EXPECT_EQ(std::count(events.begin(), events.end(), "HttpDownload_Failed"),
              static_cast<long>(addresses.size()));
    // Nobody holds the FIFO open for reading: a writer that does not wait is turned away.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(writer, -1);
    EXPECT_EQ(errno, ENXIO);
    if (writer >= 0)
        ::close(writer);
    EXPECT_FALSE(LogHas("\n")) << "the control character is written as an escape";
}

// Catalogue text reaches the log: control characters are written as escapes, and a negative
// weight is named.
TEST_F(RemoteUpdateTest, CatalogueTextIsLoggedEscapedAndNegativeWeightsAreNamed) {
    // The name holds a raw escape byte, a newline written as an XML character reference, and a
    // byte that is not valid UTF-8. The newline becomes a real one when the XML is parsed, so it
    // must be escaped again on its way to the log.
    const std::string xml = CatalogueXml(
        {{"Bad\x1b[2J&#10;Name\xff", "com.bad.one", "-2"}, {"Good", "com.good.one", "1"}}, "2");
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(xml)));
    StartKit();
    ASSERT_TRUE(
        RunUntil([&] { return std::filesystem::exists(DataPath("RemoteSelfAdsXMLData")); }));
    Settle(5);
    for (const auto& line : log->lines()) {
        EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
    EXPECT_TRUE(LogHas("SelfAds: Remote Game: ,SelfAds: Name: Bad\\x1b[2J\\nName"));
    // The expected text stops at Bad because the escaped characters of the name follow it.
    EXPECT_TRUE(log->Contains("SelfAds: negative Weight -2 of Bad", engine::Log::Level::Warning));
}

// A catalogue of 1,500 games names 3,000 pictures. They are fetched a few at a time (never
// more than the transfer cap at once), every one is saved whole, and every download's
// analytics event reaches the events file.
TEST_F(RemoteUpdateTest, AHugeCatalogueIsFetchedAFewAtATimeWithEveryPictureAndEventKept) {
    constexpr int kGames = 1500;
    // Atomic because the route handlers can run at the same time on the server's side.
    std::atomic<int> inside{0}, most{0};
    // Shades run from 0 to 250 and start again, so neighbouring pictures differ: 250 gets shade
    // 250 and 251 gets 0. An icon swapped with its game's image is noticed.
    auto shade = [](int n) { return static_cast<unsigned char>(n % 251); };
    std::vector<Game> games;
    for (int i = 0; i < kGames; ++i) {
        const std::string n = std::to_string(i);
        for (int k : {2 * i, 2 * i + 1}) {
            const std::string png = Png(shade(k));
            // png is copied into the handler because the loop's own string is gone by the time a
            // request comes in.
            server.Route("/p" + std::to_string(k) + ".png", [&, png](const std::string&) {
                const int now = ++inside;
                // Raises most to now without losing a higher count from another thread. A failed
                // exchange reloads seen: with now at 3 and seen at 2, if another handler has
                // stored 4, seen becomes 4 and the loop ends.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                // Keeps requests inside the handler long enough to overlap, so that the peak means
                // something.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                --inside;
                return LocalHttpServer::Reply::Of(200, png);
            });
        }
        games.push_back({"G" + n, "com.g" + n, "1", "i" + n + ".png",
                         server.url("/p" + std::to_string(2 * i) + ".png"), "m" + n + ".png",
                         server.url("/p" + std::to_string(2 * i + 1) + ".png")});
    }
    // The limits are raised because this catalogue is far bigger than the 70000 characters that
    // break the body limit in the OverCap cases, and 3000 transfers need more patience.
    UseKitSettings("\"backend\": {\"remoteConfigUrl\": \"" + server.url("/rc") +
                   "\"}, \"http\": {\"connectTimeoutMs\": 5000, \"totalTimeoutMs\": 20000, "
                   "\"maxBodyBytes\": 4194304}");
    server.Route("/rc", LocalHttpServer::Reply::Of(200, RemoteValues(CatalogueXml(games, "2"))));
    // The result is dropped on purpose: the call is made so that the peak read at the end covers
    // this test's transfers.
    engine::Http::TakePeakActiveTransfers();
    StartKit();
    auto countSuccess = [&] {
        const auto names = LoggedEventNames();
        return std::count(names.begin(), names.end(), "HttpDownload_Success");
    };
    int frames = 0;  // the events file is read every 30 frames only
    // The counter goes up on every poll, and the short-circuit skips the costly read of the events
    // file except at frames 30, 60 and so on. The goal is 3000 successes within 30000 ms.
    ASSERT_TRUE(RunUntil([&] { return ++frames % 30 == 0 && countSuccess() == 2 * kGames; }, 30000))
        << countSuccess() << " downloads recorded";
    ASSERT_TRUE(QorinSDK::Tools::PictureCache::Instance().WaitIdle(10000));
    Frames(2);  // the accepted pictures are stored on the main thread
    // The cap is checked from both ends: requests inside the server's handlers, and transfers
    // counted by the client.
    EXPECT_LE(most.load(), engine::Http::kDefaultMaxActiveTransfers);
    EXPECT_LE(engine::Http::TakePeakActiveTransfers(), engine::Http::kDefaultMaxActiveTransfers);
    for (int i = 0; i < kGames; ++i) {
        const std::string n = std::to_string(i);
        // Game 7 must have picture 14 in i7.png and picture 15 in m7.png, the same numbering as in
        // the routes above.
        for (auto [file, k] : {std::pair{"i" + n + ".png", 2 * i}, {"m" + n + ".png", 2 * i + 1}}) {
            auto bytes = ReadText(DataPath(file));
            ASSERT_TRUE(bytes) << file;
            auto picture =
                engine::ImageCodec::Decode(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
            ASSERT_TRUE(picture) << file;
            EXPECT_EQ(picture->pixels[0], shade(k)) << file;
        }
    }
    const auto names = LoggedEventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "HttpDownload_Failed"), 0);
    // No event was thrown away, and none is still waiting to be written.
    EXPECT_EQ(engine::backend::Analytics().droppedCount(), 0u);
    EXPECT_EQ(engine::backend::Analytics().pendingCount(), 0u);
}
