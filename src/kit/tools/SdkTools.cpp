/*
 * Builds data paths and store links, and carries out the download, rate and share actions.
 * Download and Rate log, send an analytics event and go through OpenGooglePlay, which tries
 * OpenMarket1 and then OpenMarket2. ShareOther records the same kind of event but ends at the
 * clipboard. IsValidPackageName stands in front of each of these URL uses.
 */
#include "kit/tools/SdkTools.h"

#include <filesystem>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/KitSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/Host.h"
#include "platform/services/Settings.h"

namespace QorinSDK::Tools {

using QorinSDK::Analytics::Analytics;

std::string SdkTools::GetDataFilePath(const std::string& fileName) {
    return (std::filesystem::path(engine::Resources::assetsDir()) / fileName).string();
}

std::string SdkTools::ApplicationDataPath() {
    return (engine::DataDir::Path() / "app").string();
}

// The last component of the application path is cut off again: for "a.txt", "<data>/app" becomes
// "<data>" and the result is "<data>/a.txt".
std::string SdkTools::PathForFile(const std::string& filename) {
    const std::filesystem::path appData(ApplicationDataPath());
    return (appData.parent_path() / filename).string();
}

// A single pass with one flag, atSegmentStart, which is true at the beginning and after each dot.
// The letter ranges are written out, so the result doesn't depend on the locale.
bool SdkTools::IsValidPackageName(std::string_view p) {
    if (p.empty() || p.size() > 255)
        return false;
    int segments = 0;
    bool atSegmentStart = true;
    for (char c : p) {
        // A second dot in a row lands here and fails the letter test, so "com..game" is refused,
        // as is "com.2game".
        if (atSegmentStart) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
            atSegmentStart = false;
            ++segments;
        } else if (c == '.') {
            atSegmentStart = true;
        } else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_')) {
            return false;
        }
    }
    // "com." ends with the flag still set and "game" has only one segment, so both fail;
    // "com.game2" has two segments and passes.
    return !atSegmentStart && segments >= 2;
}

std::string SdkTools::StoreDetailsUrl(const std::string& package) {
    std::string host = Config::KitString("kit.store.webHost", "https://play.google.com");
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/store/apps/details?id=" + package;
}

std::string SdkTools::ShareText(const std::string& package) {
    const std::string product =
        engine::Settings::Game().GetString("productName", "Redline Highway");
    return product + " Great Game. Download Url " + StoreDetailsUrl(package);
}

// The event is sent before the page is opened, so it counts requests, not pages that opened.
void SdkTools::Download(const std::string& package) {
    engine::Log::Info("Download: " + package);
    Analytics::Event({Name(EventType::Other), Name(OtherEnum::Download), package});
    OpenGooglePlay(package);
}

void SdkTools::Rate(const std::string& package) {
    engine::Log::Info("Rate: " + package);
    Analytics::Event({Name(EventType::Other), Name(OtherEnum::Rate), package});
    OpenGooglePlay(package);
}

void SdkTools::ShareOther(const std::string& package) {
    engine::Log::Info("ShareOther:" + package);
    Analytics::Event({Name(EventType::Other), Name(OtherEnum::ShareOther), package});
    if (!IsValidPackageName(package)) {
        engine::Log::Error("ShareOther: not a package name: " + package);
        return;
    }
    if (engine::Host::SetClipboardText(ShareText(package)))
        engine::Log::Info("ShareOther: the share text is on the clipboard");
    else
        engine::Log::Error("ShareOther: the clipboard refused the share text");
}

// A name that isn't valid fails both attempts and leaves two error lines.
void SdkTools::OpenGooglePlay(const std::string& package) {
    if (OpenMarket1(package))
        return;
    engine::Log::Error("OpenMarket1 failed for package " + package);
    if (!OpenMarket2(package))
        engine::Log::Error("OpenMarket2 failed for package " + package);
}

bool SdkTools::OpenMarket1(const std::string& package) {
    if (!IsValidPackageName(package))
        return false;
    return engine::Host::OpenURL(StoreDetailsUrl(package));
}

bool SdkTools::OpenMarket2(const std::string& package) {
    // The desktop has no store application to prefer, so the fallback is the same page.
    if (!IsValidPackageName(package))
        return false;
    return engine::Host::OpenURL(StoreDetailsUrl(package));
}

}  // namespace QorinSDK::Tools
