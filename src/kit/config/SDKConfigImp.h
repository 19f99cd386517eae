#pragma once
// This game's kit configuration: its own policy link, ad-service ids and package identifier
// ("kit.gameConfig.<member>"), no production banner units, and no rewarded or banner loading at
// start-up.

#include "kit/config/SDKConfig.h"

class SDKConfigImp : public QorinSDK::Config::SDKConfig {
  public:
    std::string Url_Privacy() const override { return Game("Url_Privacy"); }
    std::string ServiceLink() const override { return Game("ServiceLink"); }
    std::string r_Appid() const override { return Game("r_Appid"); }
    std::string r_InterstitialAdID1() const override { return Game("r_InterstitialAdID1"); }
    std::string r_RewardedAdID1() const override { return Game("r_RewardedAdID1"); }
    std::string r_BannerID1() const override { return {}; }
    std::string r_BannerID2_1() const override { return {}; }
    std::string r_PackageName() const override { return Game("r_PackageName"); }
    bool IsBannerLoadedShow_2() const override { return false; }
    bool IsLoadBanner_AtStartGame() const override { return false; }
    bool IsLoadReward_AtStartGame() const override { return false; }
    bool IsLoadReward_AtClose() const override { return false; }

  private:
    static std::string Game(const char* member);
};
