/*
 * Holds the advertising identifiers as shared static strings, empty until LoadFromSettings fills
 * them. Calling it again replaces whatever was written to them since, while DeveloperPage and
 * OtherGame read the settings on each call.
 */
#include "partnerfeed/AdsIds.h"

#include "kit/config/KitSettings.h"

std::string AdsIds::admobBannerId;
std::string AdsIds::admobFullId;
std::string AdsIds::admobRewardId;
std::string AdsIds::unityId;
std::string AdsIds::googleAnalysisId;
std::string AdsIds::chartboostAppId;
std::string AdsIds::chartboostAppSign;

namespace {
std::string Id(const char* name) {
    return QorinSDK::Config::KitString(std::string("kit.partnerFeed.adsIds.") + name);
}
}  // namespace

std::string AdsIds::DeveloperPage() {
    return Id("developerPage");
}

std::string AdsIds::OtherGame(int index) {
    if (index < 1 || index > 5)
        return {};
    // OtherGame(3) reads "kit.partnerFeed.adsIds.otherGame3". The temporary string lives until Id
    // returns, so passing its c_str() is valid.
    return Id(("otherGame" + std::to_string(index)).c_str());
}

void AdsIds::LoadFromSettings() {
    admobBannerId = Id("admobBannerId");
    admobFullId = Id("admobFullId");
    admobRewardId = Id("admobRewardId");
    unityId = Id("unityId");
    googleAnalysisId = Id("googleAnalysisId");
    chartboostAppId = Id("chartboostAppId");
    chartboostAppSign = Id("chartboostAppSign");
}

const char* AdsIds::AppSignState() {
    return chartboostAppSign.empty() ? "not set" : "set";
}
