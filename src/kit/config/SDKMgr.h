#pragma once
// The kit's entry point and facade. InitSDK starts, once per process and in this order: the
// start-up events, the synchronous read of "appConfig.json", the cross-promotion catalogue,
// the backend service (whose fetch completes later) and the ad orchestrator.

#include <functional>
#include <memory>
#include <string>

#include "kit/config/ISDK.h"
#include "kit/config/SDKConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace QorinSDK {

namespace RemoteConfig {
class FireBaseMgr;
}
namespace SelfAds {
class SelfAdsMgr;
}
namespace Ad {
class AdMgrLink;
}

class SDKMgr : public engine::Component {
  public:
    static constexpr const char* SelfGamesConfigKey = "SelfGamesConfig";
    static constexpr const char* InitSDKFirst = "InitSDKFirst";

    static SDKMgr& Instance();

    void InitSDK(std::shared_ptr<ISDK> sDK, std::shared_ptr<Config::SDKConfig> sdkConfig);
    void InitAppConfig();

    bool IsInitSDKFirst() const;
    void IsInitSDKFirst(bool value);

    void ShowBanner(const std::string& adPos);
    void HideBanner();
    void ShowBanner_2(const std::string& adPos);
    void HideBanner_2();
    void ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                          bool isNoFillShowSelfAd, float showInterstitialCDTime);
    void ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                    std::function<void()> cancelAction, const std::string& timeOutTips);
    void Event(const std::string& name);
    void ShowGDPRConsentDialogAndWait();

    static void ShowGDPRConsentDialogAndWait1();
    static void ShowPrivacy();
    static void GDPRAccpet(bool result);
    static void Rate(const std::string& package);
    static void Download(const std::string& package);
    static void ShareOther(const std::string& package);

    void OnDestroy() override;

    RemoteConfig::FireBaseMgr* FireBaseMgr = nullptr;
    engine::Ref<SelfAds::SelfAdsMgr> SelfAdsMgr;
    Ad::AdMgrLink* m_AdMGr = nullptr;
    std::shared_ptr<ISDK> m_SDK;
    std::shared_ptr<Config::SDKConfig> m_SdkConfig;
    bool m_IsInitedSDK = false;
    bool m_IsInitSDKFirst = false;

    // Forgets the instance (tests; the engine reset destroys its object).
    static void ResetForTests();

  private:
    void OnRemoteConfigFetched(int status);
    static engine::Ref<SDKMgr> m_SDKMgr;
};

}  // namespace QorinSDK
