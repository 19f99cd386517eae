#pragma once
// The four placements and their per-format policies on top of the waterfall: banners retry
// the network units at most every 30 s while the cross-promotion banner stands in;
// interstitials keep a cool-down between shows, cover the wait with the loading overlay and
// fall back to the centred cross-promotion panel; rewarded ads wait behind the loading
// overlay, grant only on the unit's reward event and fall back to the cross-promotion reward
// panel when the overlay times out. Main thread only.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kit/ad/AdManagerBase.h"

namespace QorinSDK::Ad {

class BannerManagerBase : public AdManagerBase {
  public:
    BannerManagerBase(bool isLoadedShow, Config::AdSize adSize, Config::AdPosition adPosition,
                      bool isLoadAdAtClose, bool isNpa, const std::vector<std::string>& ids);
    Ad::ADType ADType() const override { return Ad::ADType::Banner; }
    void ShowBanner(const std::string& adPos);

    float m_PreLoadBannerTime = std::numeric_limits<float>::lowest();
    float LoadBannerCDTime = 30;  // seconds of real time
};

class BannerManager : public BannerManagerBase {
  public:
    BannerManager(bool isLoadedShow, Config::AdSize adSize, Config::AdPosition adPosition,
                  bool isLoadAdAtClose, bool isNpa);
};

class BannerManager2 : public BannerManagerBase {
  public:
    BannerManager2(bool isLoadedShow, Config::AdSize adSize, Config::AdPosition adPosition,
                   bool isLoadAdAtClose, bool isNpa);
};

class InterstitialManager : public AdManagerBase {
  public:
    // The loading overlay covers the wait for this long (real time).
    static constexpr float kLoadingSeconds = 5;

    InterstitialManager(bool isLoadedShow, bool isLoadAdAtClose, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Itt; }
    void ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                          bool isNoFillShowSelfAd, float showInterstitialCDTime);
    void AdStateHandlerInterstitial(AdState state, IAd* ad);

    float m_PreShowInterstitialTime = std::numeric_limits<float>::lowest();
    std::function<void()> m_ShowNextAction;
};

class RewardManager : public AdManagerBase {
  public:
    static constexpr float kLoadingSeconds = 5;

    RewardManager(bool isLoadedShow, bool isLoadAdAtClose, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Reward; }
    void ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                    std::function<void()> cancelAction, const std::string& timeOutTips);
    void AdStateHandlerReward(AdState state, IAd* ad);

    std::function<void()> m_RewardAction;
    std::function<void()> m_CancelAction;
    bool m_Rewarded = false;
    bool m_IsLoadingTimeOut = false;

  private:
    void OnLoadingTimeOut();
    unsigned m_Request = 0;  // which ShowReward the loading overlay's time-out belongs to
};

}  // namespace QorinSDK::Ad
