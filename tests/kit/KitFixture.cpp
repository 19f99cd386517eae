#include "kit/KitFixture.h"

#include "kit/tools/PictureCache.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kit/analytics/Analytics.h"
#include "kit/config/KitReset.h"
#include "kit/config/KitSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/Host.h"
#include "platform/services/Http.h"
#include "platform/services/JsonValue.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"

namespace kittest {

void KitFixture::SetUp() {
    profile = std::make_unique<test::ScratchProfile>("rl_kit");
    dataDir = profile->dataDir();
    assetsDir = profile->assetsDir();
    engine::Log::enabled(true);
    log = std::make_unique<engine::Log::Capture>();
    engine::Settings::SetGame(engine::Settings::FromTexts(
        {{"game",
          R"({"productName": "Redline Highway", "packageIdentifier": "com.redlinestudio.redlinehighway"})"}}));
    // The handler records into this fixture through `this`, so TearDown has to remove it before
    // the fixture is destroyed.
    engine::Host::SetUrlHandler([this](const std::string& url) {
        openedUrls.push_back(url);
        return true;
    });
    engine::Host::SetClipboardHandler([](const std::string&) { return true; });
    // The reset comes before the settings, so nothing it clears can touch what UseKitSettings
    // installs.
    QorinSDK::ResetKitState();
    UseKitSettings();
}

// The kit and engine are reset while the log capture and scratch directory still exist; anything
// they log or write on the way down has somewhere to go. The profile is released last.
void KitFixture::TearDown() {
    QorinSDK::ResetKitState();
    engine::Engine::Reset();
    engine::Host::SetUrlHandler({});
    engine::Host::SetClipboardHandler({});
    engine::Log::enabled(true);
    log.reset();
    profile.reset();
}

// The argument is bare JSON members: `"http": {...}` becomes `{"kit": {"http": {...}}}` in a
// second text beside the base. The list is rebuilt from the base on each call, so members from an
// earlier call are not carried over.
void KitFixture::UseKitSettings(const std::string& kitMembersJson) {
    const std::string base = R"({"kit": {
        "store": {"webHost": "https://store.example"},
        "backend": {"enabled": true, "remoteConfigUrl": ""},
        "http": {"connectTimeoutMs": 500, "totalTimeoutMs": 600, "maxBodyBytes": 65536},
        "sdkConfig": {"r_PackageName": "com.base.pkg", "t_PackageName": "com.base.pkg.test",
                      "r_Appid": "ca-app-pub-0000000000000000~0000000000",
                      "t_Appid": "ca-app-pub-3940256099942544~3347511713",
                      "t_BannerID1": "ca-app-pub-3940256099942544/6300978111",
                      "r_BannerID1": "ca-app-pub-3940256099942544/6300978111",
                      "Url_Privacy": "https://base.example/privacy"},
        "gameConfig": {"r_PackageName": "com.redlinestudio.redlinehighway",
                       "Url_Privacy": "https://game.example/privacy",
                       "r_InterstitialAdID1": "ca-app-pub-1111111111111111/2222222222"}
    }})";
    std::vector<std::pair<std::string, std::string>> texts{{"kit.json", base}};
    if (!kitMembersJson.empty())
        texts.emplace_back("settings.json", "{\"kit\": {" + kitMembersJson + "}}");
    QorinSDK::Config::SetKitSettings(engine::Settings::FromTexts(texts));
}

void KitFixture::UseLocalCatalogue(const std::string& xml) {
    engine::Resources::RegisterText("SelfAds/SelfAds", xml);
}

void KitFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Get().Tick(1.0 / 60.0);
}

// The limit is a number of frames. Each round lets requests and picture decodes finish before the
// tick, and the condition is asked again after the last tick because that tick may have fulfilled
// it.
bool KitFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        engine::Http::WaitIdle(10);
        QorinSDK::Tools::PictureCache::Instance().WaitIdle(10);  // decodes post to this frame
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
    return done();
}

void KitFixture::Settle(int frames) {
    // The pending count is read anew each round, so a request started by a tick is waited for too.
    // After 200 rounds the loop gives up without reporting it.
    for (int i = 0; i < 200 && engine::Http::PendingCount() > 0; ++i) {
        engine::Http::WaitIdle(20);
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
    QorinSDK::Tools::PictureCache::Instance().WaitIdle(2000);
    // Finished decodes are delivered by a frame, so these ticks come after the wait; with 0 frames
    // they would stay undelivered.
    Frames(frames);
}

bool KitFixture::Held(const std::string& name) const {
    using QorinSDK::Analytics::Analytics;
    // The name is shortened by the same function analytics offers for event names, so a caller can
    // pass the full name and still match a shortened entry.
    const std::string cut = Analytics::CheckEventNameLength(name);
    return std::find(Analytics::EventList.begin(), Analytics::EventList.end(), cut) !=
           Analytics::EventList.end();
}

// Expects one JSON object per line and returns names in file order, duplicates included. Lines
// that do not parse are skipped, and a missing file gives an empty list.
std::vector<std::string> KitFixture::LoggedEventNames() const {
    std::vector<std::string> names;
    std::ifstream in(dataDir / "analytics" / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        auto v = engine::JsonValue::Parse(line);
        if (v)
            names.push_back((*v)["name"].asString());
    }
    return names;
}

// Values go in unescaped, so a name with `&` or `<` would break the XML. No version leaves the tag
// out, while an empty string writes `<Version></Version>`; empty icon and image fields are left
// out, but name, package and weight are written even when empty.
std::string CatalogueXml(const std::vector<Game>& games, std::optional<std::string> version) {
    std::string xml = "<GamesConfig>";
    if (version)
        xml += "<Version>" + *version + "</Version>";
    xml += "<Games>";
    for (const auto& g : games) {
        xml += "<Game><Name>" + g.name + "</Name><Pacakge>" + g.package + "</Pacakge>";
        if (!g.icon.empty())
            xml += "<Icon>" + g.icon + "</Icon>";
        if (!g.iconUrl.empty())
            xml += "<IconURL>" + g.iconUrl + "</IconURL>";
        if (!g.image.empty())
            xml += "<Image>" + g.image + "</Image>";
        if (!g.imageUrl.empty())
            xml += "<ImageURL>" + g.imageUrl + "</ImageURL>";
        xml += "<Weight>" + g.weight + "</Weight></Game>";
    }
    xml += "</Games></GamesConfig>";
    return xml;
}

}  // namespace kittest
