#pragma once
// How the kit facade reaches the ad orchestrator. The ad module registers a provider; until it
// does (or when it answers null) the facade uses its fallbacks: banners do nothing, an
// interstitial request continues at once and a reward request grants at once.

#include <functional>
#include <memory>
#include <string>

namespace QorinSDK::Config {
class SDKConfig;
}

namespace QorinSDK::Ad {

class AdMgrLink {
  public:
    virtual ~AdMgrLink() = default;
    virtual void Init(std::shared_ptr<Config::SDKConfig> sdkConfig) = 0;
    // Each returns false when the placement manager it needs does not exist.
    virtual bool ShowBanner(const std::string& adPos) = 0;
    virtual bool HideBanner() = 0;
    virtual bool ShowBanner_2(const std::string& adPos) = 0;
    virtual bool HideBanner_2() = 0;
    virtual bool ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                                  bool isNoFillShowSelfAd, float showInterstitialCDTime) = 0;
    virtual bool ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                            std::function<void()> cancelAction, const std::string& timeOutTips) = 0;
    virtual bool IsEU() const = 0;
    virtual void ShowGDPRConsentDialogAndWait(std::function<void(bool)> done) = 0;
    virtual void IsEUAccpetPersonalizedAds(bool value) = 0;
    virtual void SetNpa(bool isNpa) = 0;
};

using AdMgrProvider = std::function<AdMgrLink*()>;
void SetAdMgrProvider(AdMgrProvider provider);
// The orchestrator, or null while none is registered.
AdMgrLink* FindAdMgr();

}  // namespace QorinSDK::Ad
