/*
 * Gives partner feed tests a private world and the means to drive it. SetUp builds a scratch
 * profile, captures the log, records opened URLs and resets kit, feed and game state; TearDown
 * undoes this. A test typically builds a feed document and its envelope, serves them, points the
 * settings at that server, creates the ads object and then ticks frames. Network and picture work
 * happens off the main thread, so the frame helpers wait for it before ticking, which keeps
 * results from depending on machine speed.
 */
#include "partnerfeed/FeedFixture.h"

#include <fstream>
#include <sstream>

#include "content/PartnerAdsContent.h"
#include "kit/config/KitReset.h"
#include "kit/config/KitSettings.h"
#include "kit/tools/PictureCache.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/services/DataDir.h"
#include "platform/services/Host.h"
#include "platform/services/Http.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/JsonValue.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/ui/UI.h"
#include "race/GameR.h"

namespace feedtest {

// Values go in as they are, without XML escaping, so a caller must escape them or can break the
// document on purpose. An ad with only a name A becomes <ad><name>A</name></ad>.
std::string FeedXml(const std::string& topElements, const std::vector<Ad>& ads) {
    std::string xml = "<game>" + topElements + "<ads>";
    auto add = [&xml](const char* tag, const std::string& v) {
        // An empty value writes no element at all, so this builder cannot produce an element that
        // is present but empty.
        if (!v.empty())
            xml += std::string("<") + tag + ">" + v + "</" + tag + ">";
    };
    for (const Ad& a : ads) {
        xml += "<ad>";
        add("adtype", a.adtype);
        add("name", a.name);
        add("package", a.package);
        add("img", a.img);
        add("filename", a.filename);
        add("MenuShow", a.menuShow);
        add("StoreShow", a.storeShow);
        add("PlayShow", a.playShow);
        add("ExitShow", a.exitShow);
        add("showinterval", a.showinterval);
        add("showcount", a.showcount);
        xml += "</ad>";
    }
    return xml + "</ads></game>";
}

// The document travels as a quoted JSON string, so its own quotes and line breaks survive. A
// reader has to decode the JSON first and then parse the data member as XML.
std::string Envelope(int rc, const std::string& msg, const std::string& data) {
    return "{\"rc\": " + std::to_string(rc) + ", \"msg\": " + engine::JsonQuote(msg) +
           ", \"data\": " + engine::JsonQuote(data) + "}";
}

std::vector<std::uint8_t> Png(int w, int h, std::uint32_t rgba) {
    engine::Texture t(w, h);
    // Four bytes per pixel, with red in the highest byte of the colour. The default 0xff3366ff
    // gives 255, 51, 102 and 255; each cast keeps only the lowest eight bits.
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
        t.pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        t.pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        t.pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        t.pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return engine::ImageCodec::EncodePng(t);
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The profile comes first because the data directory belongs to it, and the log capture starts
// before the resets so that their messages are caught too.
void FeedFixture::SetUp() {
    profile = std::make_unique<test::ScratchProfile>("rl_feed");
    dataDir = profile->dataDir();
    engine::Log::enabled(true);
    log = std::make_unique<engine::Log::Capture>();
    // The handler captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. Returning true reports the URL as opened.
    engine::Host::SetUrlHandler([this](const std::string& url) {
        openedUrls.push_back(url);
        return true;
    });
    engine::Screen::SetSize(800, 480);
    QorinSDK::ResetKitState();
    WLTAds::ResetForTests();
    GameR::gameState = GameStateWLT::MENU;
    GameR::packageName = "com.redlinestudio.redlinehighway";
    UseFeedSettings("");
}

// The log capture and the profile go last, so the data directory still exists while the kit, the
// engine and the feed state are being reset.
void FeedFixture::TearDown() {
    QorinSDK::ResetKitState();
    engine::Engine::Reset();
    WLTAds::ResetForTests();
    engine::Host::SetUrlHandler({});
    engine::Screen::SetSize(1280, 720);
    log.reset();
    profile.reset();
}

// The extra members are raw JSON without a leading comma and land beside partnerFeed inside kit.
// Only the URL is quoted here. The short time-outs keep a test with a silent server under a second
// per request.
void FeedFixture::UseFeedSettings(const std::string& url, const std::string& extraKitMembers) {
    const std::string kit = R"({"kit": {
        "store": {"webHost": "https://store.example"},
        "backend": {"enabled": false, "remoteConfigUrl": ""},
        "http": {"connectTimeoutMs": 500, "totalTimeoutMs": 800, "maxBodyBytes": 65536},
        "partnerFeed": {"url": )" +
                            engine::JsonQuote(url) + R"(, "adsIds": {"chartboostAppSign": ""}})" +
                            (extraKitMembers.empty() ? "" : ", " + extraKitMembers) + "}}";
    QorinSDK::Config::SetKitSettings(engine::Settings::FromTexts({{"kit.json", kit}}));
}

WLTAds* FeedFixture::CreateAds() {
    content::BuildPartnerAds();
    // The result of Find is used without a check, so the content builder must create the object
    // under exactly this name.
    return engine::GameObject::Find("WLTAds")->GetComponent<WLTAds>();
}

void FeedFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        // Pictures decode on the picture worker; its results reach the next frame.
        QorinSDK::Tools::PictureCache::Instance().WaitIdle(2000);
        engine::Engine::Get().Tick(dt);
    }
}

// The condition is tested before each tick, so one that already holds costs no frame, and once
// more after the last tick. The default of 600 frames stands for 10 seconds of game time.
bool FeedFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        // HTTP is waited for before pictures, so a picture that has just arrived and been queued
        // can be decoded in time for the next tick.
        engine::Http::WaitIdle(10);
        QorinSDK::Tools::PictureCache::Instance().WaitIdle(2000);
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
    return done();
}

void FeedFixture::Settle(int frames) {
    // Waits at most 300 rounds of about 20 ms for HTTP, roughly 6 seconds. Reaching the limit is
    // not reported, so a test that depends on a reply should check for its result.
    for (int i = 0; i < 300 && engine::Http::PendingCount() > 0; ++i) {
        engine::Http::WaitIdle(20);
        QorinSDK::Tools::PictureCache::Instance().WaitIdle(2000);
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
    // The extra frames let coroutines act on the last replies after the pending count has dropped
    // to zero.
    Frames(frames);
}

void FeedFixture::WriteBytes(const std::filesystem::path& p,
                             const std::vector<std::uint8_t>& b) const {
    // Binary mode keeps picture bytes from being changed by newline translation. The temporary
    // stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace feedtest
