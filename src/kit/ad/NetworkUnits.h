#pragma once
// The units that wrap one object of the mobile-ads service: an interstitial ad, a banner view
// or a rewarded ad. Each load rebuilds the service object; every service callback only posts
// a job to the kit's main-thread dispatcher, where it logs, reports the event and calls the
// unit's reporter.

#include <memory>
#include <string>

#include "kit/ad/AdBase.h"
#include "kit/config/AdTypes.h"
#include "platform/services/ads/MobileAds.h"

namespace QorinSDK::Ad {

class Interstitial : public AdBase {
  public:
    // An ad that is still closing is torn down this long after it was replaced (real time).
    static constexpr float kDestroyReplacedAfterSeconds = 5.0f;

    Interstitial(int id, std::string adUnitId, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Itt; }
    bool IsLoaded() override;
    void CreateAd() override;
    using AdBase::RequestAd;
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;

    std::shared_ptr<engine::ads::InterstitialAd> m_InterstitialAd;
};

class Banner : public AdBase {
  public:
    Banner(int id, std::string adUnitId, bool isNpa, Config::AdSize adSize,
           Config::AdPosition adPosition);
    Ad::ADType ADType() const override { return Ad::ADType::Banner; }
    bool IsLoaded() override { return false; }
    void CreateAd() override;
    using AdBase::RequestAd;
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;

    std::shared_ptr<engine::ads::BannerView> m_BannerView;
    Config::AdSize m_AdSize;
    Config::AdPosition m_AdPosition;
};

class Reward : public AdBase {
  public:
    Reward(int id, std::string adUnitId, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Reward; }
    bool IsLoaded() override;
    void CreateAd() override;
    using AdBase::RequestAd;
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;

    std::shared_ptr<engine::ads::RewardedAd> m_RewardAd;
};

// The service's banner size and screen position for the kit's configuration values.
engine::ads::AdSize ServiceSize(Config::AdSize size);
engine::ads::AdPosition ServicePosition(Config::AdPosition position);

}  // namespace QorinSDK::Ad
