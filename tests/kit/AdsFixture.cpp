/*
 * Runs the kit's ad layer under test in simulated 60 Hz frames. SetUp leaves a registered ad
 * orchestrator and settings with an empty ad-service address; StartServer points those settings at
 * a loopback server, and StartKit then starts the kit through its facade. RunReal and RunUntilReal
 * push frames while the network catches up, and Shown and LogCount observe the outcome.
 */
#include "kit/AdsFixture.h"

#include <chrono>
#include <thread>

#include "content/KitTemplates.h"
#include "kit/config/AdMgrLink.h"
#include "kit/config/SDKImp.h"
#include "kit/config/SDKMgr.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/services/Http.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/ads/MobileAds.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"

namespace kittest {

using testsupport::LocalHttpServer;

void AdsFixture::SetUp() {
    KitFixture::SetUp();
    // Frames on the virtual clock wait for the network and the ad service, as headless runs do.
    engine::Http::SetFrameWaitMs(10);
    engine::Screen::SetSize(1280, 720);
    content::RegisterKitContent();
    UseLocalCatalogue(CatalogueXml({{"Neon Drift", "com.redlinestudio.neondrift", "1"}}));
    QorinSDK::Ad::RegisterAdMgr();
    UseAds("");
}

void AdsFixture::TearDown() {
    QorinSDK::Ad::SetAdMgrProvider({});
    engine::Http::SetFrameWaitMs(0);
    KitFixture::TearDown();
    // The /ad handler reaches adReply and adRequests through `this`. Both are declared after
    // server and so destroyed before it; stopping here comes ahead of that.
    if (server)
        server->Stop();
}

// Both arguments are pasted into JSON unescaped. extraKitMembers must be bare members, such as
// `"http": {...}`, with no outer braces or leading comma, since the comma is added below.
void AdsFixture::UseAds(const std::string& adServiceUrl, const std::string& extraKitMembers) {
    std::string members = R"("adService": {"url": ")" + adServiceUrl +
                          R"(", "offlineFillDelayMs": 300, "startUpDelayMs": 100},
        "gameConfig": {"r_InterstitialAdID1": ")" +
                          kUnit1 + R"(", "r_RewardedAdID1": ")" + kUnit1 + R"("},
        "sdkConfig": {"t_InterstitialAdID1": ")" +
                          kUnit1 + R"(", "r_InterstitialAdID2": ")" + kUnit2 +
                          R"(", "r_RewardedAdID2": ")" + kUnit2 + R"(", "r_BannerID2": ")" +
                          kUnit1 + R"(", "r_BannerID3": ")" + kUnit2 + R"("})";
    if (!extraKitMembers.empty())
        members += ", " + extraKitMembers;
    UseKitSettings(members);
}

void AdsFixture::StartKit(std::shared_ptr<TestConfig> config, bool waitReady) {
    QorinSDK::SDKMgr::Instance().InitSDK(std::make_shared<SDKImp>(), config);
    if (waitReady) {
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded. The limit of 5 is 300 frames, not five seconds of wall time.
        ASSERT_TRUE(RunUntilReal([this] { return Mgr().RewardManager->IsInited(); }, 5));
    }
}

void AdsFixture::RunReal(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.01 s gives 0.6 + 0.5 = 1.1, so one frame instead
    // of none.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        engine::Http::WaitIdle(2);
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
}

// A condition that already holds returns true without a tick. The limit counts frames, so 1 s
// allows 60 ticks, with at least 18 ms of sleep in total.
bool AdsFixture::RunUntilReal(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done())
            return true;
        engine::Http::WaitIdle(2);
        // The service's worker answers on its own thread: give it a moment each frame.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
    // The last tick may have met the condition after its check, so it is asked once more.
    return done();
}

bool AdsFixture::Click(const std::string& name) {
    return engine::UIInput::Click(name);
}

bool AdsFixture::Shown(const std::string& overlay) const {
    for (const std::string& s : engine::ads::ShownOverlays())
        if (s == overlay)
            return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int AdsFixture::LogCount(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : log->lines())
        if (line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

LocalHttpServer::Reply AdsFixture::Fill(const std::string& id) {
    return LocalHttpServer::Reply::Of(200, R"({"fill":true,"id":")" + id +
                                               R"(","headline":"Test creative )" + id +
                                               R"(","image":"","click":"https://click.example/)" +
                                               id + R"(","skippable":false})");
}

LocalHttpServer::Reply AdsFixture::NoFill() {
    return LocalHttpServer::Reply::Of(200, R"({"fill":false})");
}

// Call before StartKit if the start-up requests should reach the server. UseAds gets no extra
// members here, so those a test passed earlier must be given again in a later UseAds call.
void AdsFixture::StartServer() {
    server = std::make_unique<LocalHttpServer>();
    // Overwrites whatever a test assigned before; set a custom adReply after StartServer. The
    // route looks it up on each request, so it can be swapped midway, and the first request is
    // number 1.
    adReply = [](int) { return Fill("c1"); };
    server->Route("/ad", [this](const std::string&) { return adReply(++adRequests); });
    engine::Texture picture(48, 32);
    for (auto& p : picture.pixels)
        p = 200;
    std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
    server->Route("/creative/c.png",
                  LocalHttpServer::Reply::Of(200, std::string(png.begin(), png.end())));
    UseAds("http://127.0.0.1:" + std::to_string(server->port()));
}

}  // namespace kittest
