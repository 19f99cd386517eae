#pragma once
// The ad orchestrator: owns the four placements, settles the consent region (once per
// device), starts the mobile-ads service with its 7 s and 30 s guards, marks the placements
// ready and preloads them in a staggered order. The kit facade reaches it through AdMgrLink
// (RegisterAdMgr). One per process, kept across scene loads; main thread only.

#include <memory>
#include <string>

#include "kit/ad/Placements.h"
#include "kit/config/AdMgrLink.h"
#include "kit/config/SDKConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/ads/MobileAds.h"

namespace QorinSDK::Ad {

class AdMgr : public engine::Component, public AdMgrLink {
  public:
    static constexpr const char* EU = "EU";
    static constexpr const char* SureEU = "SureEU";
    static constexpr const char* EU_AcceptPersonalizedAds = "EU_AcceptPersonalizedAds";
    static constexpr float kRegionTimeOutSeconds = 7;
    static constexpr float kInitializeTimeOutSeconds = 30;

    static AdMgr& Instance();
    // Forgets the instance (tests; the engine reset destroys its object).
    static void ResetForTests();

    void Init(std::shared_ptr<Config::SDKConfig> sdkConfig) override;
    void CreateAdManager(bool isNpa);
    void SetNpa(bool isNpa) override;
    void ShowGDPRConsentDialogAndWait(std::function<void(bool)> gdprAction) override;
    void ShowTermsService();
    void LoadAdsEx();

    bool IsEU() const override;
    void IsEU(bool value);
    bool IsSureEU() const;
    void IsSureEU(bool value);
    bool IsEUAccpetPersonalizedAds() const;
    void IsEUAccpetPersonalizedAds(bool value) override;

    // The facade's calls (false when the placement does not exist yet).
    bool ShowBanner(const std::string& adPos) override;
    bool HideBanner() override;
    bool ShowBanner_2(const std::string& adPos) override;
    bool HideBanner_2() override;
    bool ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                          bool isNoFillShowSelfAd, float showInterstitialCDTime) override;
    bool ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                    std::function<void()> cancelAction, const std::string& timeOutTips) override;

    // Start-up steps.
    void RequestGDRPOrCreateAndLoads();
    void RequestGDRP();
    void RequestGDRP(bool isGDPRApplicable);
    void GDRPAccpet(bool isAccpetPersonalizedAds);
    void InitMobileAds();
    void HandleInitCompleteAction(const engine::ads::InitializationStatus& status);
    void SetAdInited();
    void LoadMobileAds();
    void LoadAds();
    engine::Task InitMobileAdsTimeOut();
    engine::Task InitializeTimeOut();
    engine::Task IELoadAds();

    void OnDestroy() override;

    std::shared_ptr<Config::SDKConfig> m_SdkConfig;
    bool m_IsExecuteLoadMobileAds = false;
    engine::TaskHandle ie_InitializeTimeOut;
    engine::TaskHandle ie_InitMobileAdsTimeOut;
    bool m_IsInitMobileAds = false;
    std::unique_ptr<Ad::BannerManager> BannerManager;
    std::unique_ptr<Ad::BannerManager2> BannerManager_2;
    std::unique_ptr<Ad::InterstitialManager> InterstitialManager;
    std::unique_ptr<Ad::RewardManager> RewardManager;
    bool m_IsLoadAds = false;
    mutable int m_EU = -1, m_SureEU = -1, m_EU_AccpetPersonalizedAds = -1;

  private:
    static engine::Ref<AdMgr> m_AdMgr;
};

// Makes the kit facade's ad calls reach AdMgr (the game does this at start-up).
void RegisterAdMgr();
// The service settings of the kit ("kit.adService.*").
engine::ads::ServiceConfig AdServiceSettings();

}  // namespace QorinSDK::Ad
