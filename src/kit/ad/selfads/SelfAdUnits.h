#pragma once
// The units that present the kit's own cross-promotion panels as if they were ads, so that
// they can close every waterfall. They never load anything: each request answers through the
// main-thread dispatcher in the next update (never inside the request call).

#include <string>

#include "kit/ad/AdBase.h"
#include "kit/config/AdTypes.h"
#include "kit/selfads/SdkSelfAds.h"
#include "platform/core/Object.h"

namespace QorinSDK::Ad::SelfAds {

class Banner : public AdBase {
  public:
    Banner(int id, std::string adUnitId, bool isNpa, Config::AdSize adSize,
           Config::AdPosition adPosition);
    Ad::ADType ADType() const override { return Ad::ADType::Banner; }
    bool IsLoaded() override { return false; }
    using AdBase::RequestAd;
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;

    static ::QorinSDK::SelfAds::SdkSelfAds::BannerPosition PanelPosition(Config::AdPosition p);
    static ::QorinSDK::SelfAds::SdkSelfAds::BannerSize PanelSize(Config::AdSize s);

    engine::Ref<::QorinSDK::SelfAds::SdkSelfAds> m_SdkSelfAds;
    Config::AdSize m_AdSize;
    Config::AdPosition m_AdPosition;
};

// The closing unit of the interstitial placement: the centred one-game panel.
class InterstitialCenter : public AdBase {
  public:
    InterstitialCenter(int id, std::string adUnitId, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Itt; }
    bool IsLoaded() override { return false; }
    using AdBase::RequestAd;
    // Loads when the alternation counter has run down, else fails and counts down.
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;

    // The panel's closed and impression states, reported as the unit's own.
    void OnPanelState(Ad::AdState state);

    int m_InitShowCd = 0;
    int m_ShowCd = 0;

  protected:
    InterstitialCenter(int id, std::string adUnitId, bool isNpa, int initShowCd);
    virtual void ShowPanel();
};

// The full two-game panel; its requests alternate fail, load, fail, load, ...
class Interstitial : public InterstitialCenter {
  public:
    Interstitial(int id, std::string adUnitId, bool isNpa);

  protected:
    void ShowPanel() override;
};

// The closing unit of the rewarded placement: the full panel in reward mode.
class Reward : public AdBase {
  public:
    Reward(int id, std::string adUnitId, bool isNpa);
    Ad::ADType ADType() const override { return Ad::ADType::Reward; }
    bool IsLoaded() override { return false; }
    using AdBase::RequestAd;
    void RequestAd() override;
    void Show(const std::string& adPos) override;
    void Hide() override;
};

}  // namespace QorinSDK::Ad::SelfAds
