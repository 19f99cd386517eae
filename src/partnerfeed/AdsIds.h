#pragma once
// The legacy advertising identifiers. Their initial values come from the kit's settings
// ("kit.partnerFeed.adsIds"); the partner feed may overwrite five of them. The app signature
// is a secret: it is never logged, written to analytics or shown.

#include <string>

class AdsIds {
  public:
    static std::string admobBannerId;
    static std::string admobFullId;
    static std::string admobRewardId;
    static std::string unityId;
    static std::string googleAnalysisId;
    static std::string chartboostAppId;
    static std::string chartboostAppSign;

    // The studio's developer page and store packages of its other games (configuration).
    static std::string DeveloperPage();
    static std::string OtherGame(int index);  // 1 to 5; empty otherwise

    // Reads the initial values from the kit's settings.
    static void LoadFromSettings();
    // "set" or "not set": all any tool may show of the signature.
    static const char* AppSignState();
};
