/*
 * Starts the kit and passes ad, consent and store requests on to the parts that serve them.
 * InitSDK applies the app configuration before it creates the managers, then starts the backend,
 * whose result returns through a main-thread queue to OnRemoteConfigFetched and on to the game and
 * the self-ads. The ad orchestrator is looked up once, at the end of InitSDK, so its provider must
 * be registered by then. The instance show and hide calls use that stored pointer, while the
 * static consent calls look it up afresh.
 */
#include "kit/config/SDKMgr.h"

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/AdMgrLink.h"
#include "kit/config/AppConfig.h"
#include "kit/config/KitSettings.h"
#include "kit/remoteconfig/FireBaseMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/SdkTools.h"
#include "kit/tools/UnityThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Host.h"
#include "platform/services/Http.h"
#include "platform/services/PreferenceStore.h"

namespace QorinSDK {

using KitAnalytics = QorinSDK::Analytics::Analytics;

engine::Ref<SDKMgr> SDKMgr::m_SDKMgr;

SDKMgr& SDKMgr::Instance() {
    if (auto* live = m_SDKMgr.get())
        return *live;
    // An existing component is adopted before one is created, which prevents a duplicate with its
    // own uninitialised state.
    if (auto* found = engine::FindObjectOfType<SDKMgr>(true)) {
        m_SDKMgr = found;
        return *found;
    }
    auto* go = engine::GameObject::Create("SDKMgr");
    // The object must survive scene changes, since it holds the initialised flag and the manager
    // pointers.
    engine::DontDestroyOnLoad(go);
    auto* created = go->AddComponent<SDKMgr>();
    m_SDKMgr = created;
    return *created;
}

void SDKMgr::ResetForTests() {
    m_SDKMgr.reset();
}

void SDKMgr::OnDestroy() {
    // The check keeps a dying duplicate from clearing the handle to the live instance.
    if (m_SDKMgr.get() == this)
        m_SDKMgr.reset();
}

// Presence of the key decides, not its value: after either IsInitSDKFirst(true) or
// IsInitSDKFirst(false) this returns false.
bool SDKMgr::IsInitSDKFirst() const {
    return !engine::PlayerPrefs::HasKey(InitSDKFirst);
}

void SDKMgr::IsInitSDKFirst(bool value) {
    m_IsInitSDKFirst = value;
    engine::PlayerPrefs::SetInt(InitSDKFirst, value ? 1 : 0);
    // Saved at once, so that a crash later in start-up does not make the next launch count as the
    // first again.
    engine::PlayerPrefs::Save();
}

void SDKMgr::InitSDK(std::shared_ptr<ISDK> sDK, std::shared_ptr<Config::SDKConfig> sdkConfig) {
    if (m_IsInitedSDK)
        return;
    engine::Log::Info("InitSDK");
    // Set before the work begins, so a nested or repeated call returns early; a step that fails is
    // not retried by calling again.
    m_IsInitedSDK = true;
    KitAnalytics::Event(Name(EventType::InitSDK));
    if (IsInitSDKFirst()) {
        IsInitSDKFirst(false);
        KitAnalytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitSDKFirst)});
    }
    InitAppConfig();

    // The members used by OnRemoteConfigFetched are filled before FireBaseMgr->Init, because that
    // method uses FireBaseMgr without a null check.
    m_SDK = std::move(sDK);
    m_SdkConfig = std::move(sdkConfig);
    // Created here, ahead of the backend, because the fetch callback posts through it.
    Tools::UnityThread::Instance();
    SelfAdsMgr = &SelfAds::SelfAdsMgr::Instance();
    FireBaseMgr = &RemoteConfig::FireBaseMgr::Instance();
    // The fetch may end after this component is destroyed. The weak handle is resolved inside the
    // posted task, and a dead one makes the task do nothing.
    engine::Ref<SDKMgr> self(this);
    FireBaseMgr->Init([self](int status) {
        // May come from any thread in a production backend: only post from here.
        Tools::UnityThread::executeInUpdate([self, status] {
            if (auto* mgr = self.get())
                mgr->OnRemoteConfigFetched(status);
        });
    });

    m_AdMGr = Ad::FindAdMgr();
    if (m_AdMGr)
        m_AdMGr->Init(m_SdkConfig);
}

// Status 0 is success; with any other value neither the game nor the self-ads hear of the fetch.
void SDKMgr::OnRemoteConfigFetched(int status) {
    if (status != 0)
        return;
    auto& remote = FireBaseMgr->FireBaseRemoteConfig;
    if (m_SDK)
        m_SDK->FetchRemoteConfigSuccess(remote);
    std::optional<std::string> value = remote.GetValue(SelfGamesConfigKey);
    engine::Log::Info("FireBase RemoteSelfGamesConfig:" + value.value_or(""));
    // The optional is passed on even when empty, leaving the missing-key case to the self-ads.
    if (auto* selfAds = SelfAdsMgr.get())
        selfAds->HandleRemoteSelfGamesConfig(value);
}

void SDKMgr::InitAppConfig() {
    KitAnalytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitAppConfig)});
    auto request = engine::WebRequest::Get(Tools::SdkTools::GetDataFilePath("appConfig.json"));
    // Blocks until the file is read, so InitSDK goes on with the test flag already settled.
    request->Wait();
    std::optional<Config::AppConfig> config;
    if (request->ok())
        config = Config::AppConfig::FromJson(request->text());
    // The shipped file is the release's; tests and tools that want the test units say so in
    // the data directory's settings ("kit": {"IsTestAd": true}).
    if (config && Config::KitSettings().Has("kit.IsTestAd"))
        config->IsTestAd = Config::KitBool("kit.IsTestAd", config->IsTestAd);
    // A failed read and text that is no JSON object both end in the else branch, where the test
    // flag and the log switch keep their former values.
    if (config) {
        auto& sdkConfig = Config::SDKConfig::Instance();
        sdkConfig.IsTest(config->IsTestAd);
        if (sdkConfig.IsTest())
            engine::Log::Info("QorinSDK: 正在使用测试广告");
        else
            engine::Log::Info("QorinSDK: 正在使用正式广告");
        // Applied after the message above, which is therefore still subject to the previous log
        // switch.
        engine::Log::enabled(config->LogEnable);
        KitAnalytics::Event(
            {Name(EventType::InitSDK), Name(InitSDKEnum::InitAppConfig), Name(Result::Success)});
    } else {
        engine::Log::Warning("QorinSDK: AppConfig is null");
        KitAnalytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitAppConfig),
                             Name(Result::Failed), Name(Result::ConfigFileIsNull)});
    }
}

void SDKMgr::ShowBanner(const std::string& adPos) {
    if (m_AdMGr)
        m_AdMGr->ShowBanner(adPos);
}
void SDKMgr::HideBanner() {
    if (m_AdMGr)
        m_AdMGr->HideBanner();
}
void SDKMgr::ShowBanner_2(const std::string& adPos) {
    if (m_AdMGr)
        m_AdMGr->ShowBanner_2(adPos);
}
void SDKMgr::HideBanner_2() {
    if (m_AdMGr)
        m_AdMGr->HideBanner_2();
}

void SDKMgr::ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                              bool isNoFillShowSelfAd, float showInterstitialCDTime) {
    // The callback is copied, not moved, because it is needed below when the answer is false.
    // After true it is not run here, which avoids continuing twice.
    if (m_AdMGr && m_AdMGr->ShowInterstitial(adPos, showNextAction, isNoFillShowSelfAd,
                                             showInterstitialCDTime))
        return;
    if (showNextAction)
        showNextAction();
}

void SDKMgr::ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                        std::function<void()> cancelAction, const std::string& timeOutTips) {
    // The same hand-over as for interstitials. The fallback grants the reward and does not call
    // cancelAction: with no orchestrator, rewardAction runs before this method returns.
    if (m_AdMGr && m_AdMGr->ShowReward(rewardAction, adPos, cancelAction, timeOutTips))
        return;
    if (rewardAction)
        rewardAction();
}

void SDKMgr::Event(const std::string& name) {
    KitAnalytics::Event(name);
}

void SDKMgr::ShowGDPRConsentDialogAndWait() {
    if (m_AdMGr)
        m_AdMGr->ShowGDPRConsentDialogAndWait([](bool result) { GDPRAccpet(result); });
}

void SDKMgr::ShowGDPRConsentDialogAndWait1() {
    Instance().ShowGDPRConsentDialogAndWait();
}

void SDKMgr::ShowPrivacy() {
    Ad::AdMgrLink* ads = Ad::FindAdMgr();
    // Without an orchestrator the region is not asked and the privacy page opens, as it does
    // outside the EU.
    if (ads && ads->IsEU()) {
        ShowGDPRConsentDialogAndWait1();
        return;
    }
    const std::string url = Config::SDKConfig::Instance().Url_Privacy();
    if (!engine::Host::OpenURL(url))
        engine::Log::Error("QorinSDK: cannot open the privacy page: " + url);
}

void SDKMgr::GDPRAccpet(bool result) {
    engine::Log::Info(std::string("GDPRAccpet Result: ") + (result ? "True" : "False"));
    if (Ad::AdMgrLink* ads = Ad::FindAdMgr()) {
        ads->IsEUAccpetPersonalizedAds(result);
        // The flag is the inverse of consent: accepting gives SetNpa(false), refusing gives
        // SetNpa(true).
        ads->SetNpa(!result);
    }
}

void SDKMgr::Rate(const std::string& package) {
    Tools::SdkTools::Rate(package);
}
void SDKMgr::Download(const std::string& package) {
    Tools::SdkTools::Download(package);
}
void SDKMgr::ShareOther(const std::string& package) {
    Tools::SdkTools::ShareOther(package);
}

}  // namespace QorinSDK
