/*
 * Owns the four placements and takes them from start-up to their first requests. Init builds them,
 * has the region and consent question answered or timed out, and then starts the ad service.
 * Completion of the service marks the placements as inited; completion or its time-out leads on to
 * a staggered round of requests. Several paths can reach the same step, so flags keep the service
 * start and the first round from repeating. Callbacks hold a Ref and do nothing once the manager
 * is gone.
 */
#include "kit/ad/AdMgr.h"

#include <algorithm>

#include "kit/ad/ConsentLink.h"
#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/KitSettings.h"
#include "kit/tools/UnityThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"

namespace QorinSDK::Ad {

using engine::Log::Info;
using KitAnalytics = QorinSDK::Analytics::Analytics;

// Cached by Instance and cleared by OnDestroy or ResetForTests, after which the next Instance call
// searches again.
engine::Ref<AdMgr> AdMgr::m_AdMgr;

namespace {

// A negative cache means the preference has not been read yet, so the store is asked once and
// later calls use memory. Any stored value other than 1 counts as false.
bool ReadFlag(const char* key, int defaultValue, int& cache) {
    if (cache < 0)
        cache = engine::PlayerPrefs::GetInt(key, defaultValue);
    return cache == 1;
}

// Updates the cache along with the store, so a following ReadFlag sees the new value, and saves at
// once so that the answer does not wait for a normal exit.
void WriteFlag(const char* key, bool value, int& cache) {
    cache = value ? 1 : 0;
    engine::PlayerPrefs::SetInt(key, cache);
    engine::PlayerPrefs::Save();
}

}  // namespace

void RegisterAdMgr() {
    // Passing a function instead of an object puts off creating the manager until that function is
    // called.
    SetAdMgrProvider([]() -> AdMgrLink* { return &AdMgr::Instance(); });
}

engine::ads::ServiceConfig AdServiceSettings() {
    const engine::Settings& s = Config::KitSettings();
    engine::ads::ServiceConfig c;
    c.serverUrl = s.GetString("kit.adService.url");
    c.http = Config::KitHttpOptions();
    // The delay is held between 0 and 60000 ms: -5 becomes 0 and 90000 becomes 60000. A missing
    // setting keeps the default of ServiceConfig.
    c.offlineFillDelayMs =
        std::clamp(s.GetInt("kit.adService.offlineFillDelayMs", c.offlineFillDelayMs), 0, 60000);
    // Only the upper end is limited here: 700000 becomes 600000, while a negative value passes
    // through unchanged.
    c.startUpDelayMs = std::min(s.GetInt("kit.adService.startUpDelayMs", c.startUpDelayMs), 600000);
    c.testUnitPrefix = s.GetString("kit.adService.testUnitPrefix", c.testUnitPrefix);
    c.allowSkip = s.GetBool("kit.adService.allowSkip", c.allowSkip);
    return c;
}

// Tries the cached Ref, then a manager already present among the objects, and creates one last, so
// an existing manager is adopted instead of doubled.
AdMgr& AdMgr::Instance() {
    if (auto* live = m_AdMgr.get())
        return *live;
    if (auto* found = engine::FindObjectOfType<AdMgr>(true)) {
        m_AdMgr = found;
        return *found;
    }
    auto* go = engine::GameObject::Create("AdMgr");
    // The manager has to survive scene changes, because the start-up coroutines and the units'
    // request time-outs run on it.
    engine::DontDestroyOnLoad(go);
    auto* created = go->AddComponent<AdMgr>();
    m_AdMgr = created;
    return *created;
}

void AdMgr::ResetForTests() {
    m_AdMgr.reset();
}

void AdMgr::OnDestroy() {
    // Another AdMgr being destroyed must not clear the reference to the live one.
    if (m_AdMgr.get() == this)
        m_AdMgr.reset();
}

// --- persisted region and consent ------------------------------------------------------

bool AdMgr::IsEU() const {
    return ReadFlag(EU, 0, m_EU);
}
void AdMgr::IsEU(bool value) {
    WriteFlag(EU, value, m_EU);
}
bool AdMgr::IsSureEU() const {
    // True once the region question has been answered, with yes or no; the answer itself is in
    // IsEU.
    return ReadFlag(SureEU, 0, m_SureEU);
}
void AdMgr::IsSureEU(bool value) {
    WriteFlag(SureEU, value, m_SureEU);
}
bool AdMgr::IsEUAccpetPersonalizedAds() const {
    // Defaults to 1: with no stored choice, personalized ads count as accepted and Init creates
    // the placements with isNpa false.
    return ReadFlag(EU_AcceptPersonalizedAds, 1, m_EU_AccpetPersonalizedAds);
}
void AdMgr::IsEUAccpetPersonalizedAds(bool value) {
    WriteFlag(EU_AcceptPersonalizedAds, value, m_EU_AccpetPersonalizedAds);
}

// --- placements ------------------------------------------------------------------------

void AdMgr::CreateAdManager(bool isNpa) {
    Info(std::string("AD: Create Ad Manager, isNpa: ") + BoolText(isNpa));
    // The config must be set by now; Init assigns it just before this call.
    const Config::SDKConfig& c = *m_SdkConfig;
    BannerManager = std::make_unique<Ad::BannerManager>(c.IsBannerLoadedShow(), c.BannerSize(),
                                                        c.BannerAdPosition(), true, isNpa);
    BannerManager_2 = std::make_unique<Ad::BannerManager2>(
        c.IsBannerLoadedShow_2(), c.BannerSize_2(), c.BannerAdPosition_2(), true, isNpa);
    InterstitialManager =
        std::make_unique<Ad::InterstitialManager>(false, c.IsLoadInterstitial_AtClose(), isNpa);
    RewardManager = std::make_unique<Ad::RewardManager>(false, c.IsLoadReward_AtClose(), isNpa);
}

void AdMgr::SetNpa(bool isNpa) {
    Info(std::string("AD: Set Npa: ") + BoolText(isNpa));
    // Placements that do not exist yet are skipped, so a call before Init does no harm.
    for (AdManagerBase* m :
         std::initializer_list<AdManagerBase*>{BannerManager.get(), BannerManager_2.get(),
                                               InterstitialManager.get(), RewardManager.get()})
        if (m)
            m->SetNpa(isNpa);
}

// False means the placements have not been created. True says that the call was passed on, not
// that an ad appeared. The other show and hide methods below answer in the same way.
bool AdMgr::ShowBanner(const std::string& adPos) {
    if (!BannerManager)
        return false;
    BannerManager->ShowBanner(adPos);
    return true;
}
bool AdMgr::HideBanner() {
    if (!BannerManager)
        return false;
    BannerManager->HideAd();
    return true;
}
bool AdMgr::ShowBanner_2(const std::string& adPos) {
    if (!BannerManager_2)
        return false;
    BannerManager_2->ShowBanner(adPos);
    return true;
}
bool AdMgr::HideBanner_2() {
    if (!BannerManager_2)
        return false;
    BannerManager_2->HideAd();
    return true;
}
bool AdMgr::ShowInterstitial(const std::string& adPos, std::function<void()> showNextAction,
                             bool isNoFillShowSelfAd, float showInterstitialCDTime) {
    // On false, showNextAction is dropped without being run, so the caller has to carry on by
    // itself.
    if (!InterstitialManager)
        return false;
    InterstitialManager->ShowInterstitial(adPos, std::move(showNextAction), isNoFillShowSelfAd,
                                          showInterstitialCDTime);
    return true;
}
bool AdMgr::ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                       std::function<void()> cancelAction, const std::string& timeOutTips) {
    // On false, neither the reward nor the cancel action is run.
    if (!RewardManager)
        return false;
    RewardManager->ShowReward(std::move(rewardAction), adPos, std::move(cancelAction), timeOutTips);
    return true;
}

// --- consent ---------------------------------------------------------------------------

void AdMgr::ShowGDPRConsentDialogAndWait(std::function<void(bool)> gdprAction) {
    ConsentLink* consent = FindConsent();
    // Without a dialog gdprAction is not called; during start-up the region time-out then moves
    // things on.
    if (!consent) {
        engine::Log::Warning("AD: no consent dialog available");
        return;
    }
    const std::vector<std::string> urls = {
        Config::KitString("kit.adService.privacyPolicyUrl"),
        Config::KitString("kit.adService.enginePrivacyPolicyUrl"),
        Config::SDKConfig::Instance().Url_Privacy()};
    consent->Show(urls, [gdprAction](bool choice) {
        if (gdprAction)
            gdprAction(choice);
        engine::Log::Error(BoolText(choice));
    });
}

void AdMgr::ShowTermsService() {
    ConsentLink* consent = FindConsent();
    if (!consent)
        return;
    // The answer may come after this object is destroyed, so the callback holds a Ref and checks
    // it before use.
    engine::Ref<AdMgr> self(this);
    consent->ShowTermsOfService(Config::SDKConfig::Instance().ServiceLink(),
                                Config::SDKConfig::Instance().Url_Privacy(), [self] {
                                    // Start-up resumes from an update on the main thread, since it
                                    // starts and stops coroutines.
                                    Tools::UnityThread::executeInUpdate([self] {
                                        if (auto* m = self.get())
                                            m->RequestGDRPOrCreateAndLoads();
                                    });
                                });
}

// --- start-up --------------------------------------------------------------------------

void AdMgr::Init(std::shared_ptr<Config::SDKConfig> sdkConfig) {
    Info("AD: Init");
    KitAnalytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitADMgr)});
    // Without a given config the singleton is used. Its deleter does nothing, because this pointer
    // must not free an object it does not own.
    m_SdkConfig = sdkConfig ? std::move(sdkConfig)
                            : std::shared_ptr<Config::SDKConfig>(&Config::SDKConfig::Instance(),
                                                                 [](Config::SDKConfig*) {});
    // The stored choice is inverted: accepting personalized ads means isNpa is false.
    CreateAdManager(!IsEUAccpetPersonalizedAds());
    // Lets this Init pass LoadMobileAds again; m_IsLoadAds is not reset, so the first round of
    // requests still does not repeat.
    m_IsExecuteLoadMobileAds = false;
    RequestGDRPOrCreateAndLoads();
}

void AdMgr::RequestGDRPOrCreateAndLoads() {
    // With the region known from an earlier run, or no consent component to ask, there is nothing
    // to wait for.
    if (IsSureEU() || !FindConsent()) {
        InitMobileAds();
        return;
    }
    // This method can run again after the terms of service are accepted, so the old time-out is
    // stopped and the wait starts afresh.
    if (ie_InitMobileAdsTimeOut)
        StopCoroutine(ie_InitMobileAdsTimeOut);
    // Started before the question is asked, so that even an immediate answer finds a handle to
    // stop in InitMobileAds.
    ie_InitMobileAdsTimeOut = StartCoroutine(InitMobileAdsTimeOut());
    RequestGDRP();
}

engine::Task AdMgr::InitMobileAdsTimeOut() {
    co_await engine::WaitForSecondsRealtime(kRegionTimeOutSeconds);
    // Cleared first, or InitMobileAds would try to stop the very coroutine it is being called
    // from.
    ie_InitMobileAdsTimeOut = {};
    Info("AD: Init MobileAds Time Out");
    InitMobileAds();
}

void AdMgr::RequestGDRP() {
    Info("AD: Request GDRP");
    engine::Ref<AdMgr> self(this);
    if (ConsentLink* consent = FindConsent())
        consent->IsGDPRApplicable2([self](bool applicable) {
            if (auto* m = self.get())
                m->RequestGDRP(applicable);
        });
}

void AdMgr::RequestGDRP(bool isGDPRApplicable) {
    Info(std::string("AD: Is user possibly located in the EEA: ") + BoolText(isGDPRApplicable));
    // Recorded for both answers, so later starts do not ask about the region again.
    if (!IsSureEU())
        IsSureEU(true);
    if (isGDPRApplicable) {
        IsEU(true);
        engine::Ref<AdMgr> self(this);
        // The region time-out keeps running while the dialog is open. If it expires first, the
        // service starts with the earlier choice and the answer applies to later requests.
        ShowGDPRConsentDialogAndWait([self](bool accept) {
            if (auto* m = self.get())
                m->GDRPAccpet(accept);
        });
    } else {
        InitMobileAds();
    }
    KitAnalytics::Event({Name(EventType::AD), Name(::QorinSDK::AdState::Locate) + "GDPR",
                         BoolText(isGDPRApplicable)});
}

void AdMgr::GDRPAccpet(bool isAccpetPersonalizedAds) {
    Info(std::string("AD: GDRP Accpet Personalized Ads :") + BoolText(isAccpetPersonalizedAds));
    KitAnalytics::Event({Name(EventType::AD), Name(::QorinSDK::AdState::IsEUAccpetPAds),
                         BoolText(isAccpetPersonalizedAds)});
    // The choice is stored and handed to the units before the service starts, so the first
    // requests already carry it. If the service is already running, InitMobileAds just returns.
    IsEUAccpetPersonalizedAds(isAccpetPersonalizedAds);
    SetNpa(!IsEUAccpetPersonalizedAds());
    InitMobileAds();
}

void AdMgr::InitMobileAds() {
    // Stopped before the flag check, so the time-out does not outlive a second call either.
    if (ie_InitMobileAdsTimeOut) {
        StopCoroutine(ie_InitMobileAdsTimeOut);
        ie_InitMobileAdsTimeOut = {};
    }
    if (m_IsInitMobileAds)
        return;
    // Set before Initialize, so a consent answer and the time-out cannot both start the service.
    m_IsInitMobileAds = true;
    engine::ads::Service& service = engine::ads::Instance();
    // The settings have to be in place before Initialize is called.
    service.Configure(AdServiceSettings());
    engine::Ref<AdMgr> self(this);
    // The completion arrives on the service's thread: everything it does runs on the main
    // thread, through the service's executor.
    service.Initialize([self](const engine::ads::InitializationStatus& status) {
        engine::ads::Instance().ExecuteInUpdate([self, status] {
            if (auto* m = self.get())
                m->HandleInitCompleteAction(status);
        });
    });
    ie_InitializeTimeOut = StartCoroutine(InitializeTimeOut());
}

engine::Task AdMgr::InitializeTimeOut() {
    co_await engine::WaitForSecondsRealtime(kInitializeTimeOutSeconds);
    // Cleared so that LoadMobileAds does not stop this coroutine from within.
    ie_InitializeTimeOut = {};
    Info("AD: Initialize Time Out");
    KitAnalytics::Event(
        {Name(EventType::InitSDK), Name(InitSDKEnum::InitADMgr), Name(Result::TimeOut)});
    // Placements are not marked as inited here, so a request of the first round goes out only if
    // the completion arrives before its turn; otherwise the placement drops it.
    LoadMobileAds();
}

void AdMgr::HandleInitCompleteAction(const engine::ads::InitializationStatus&) {
    Info("AD: Initialize Complete");
    KitAnalytics::Event(
        {Name(EventType::InitSDK), Name(InitSDKEnum::InitADMgr), Name(Result::Success)});
    // Has to come before LoadMobileAds, because placements drop requests until they are marked.
    SetAdInited();
    LoadMobileAds();
}

void AdMgr::SetAdInited() {
    for (AdManagerBase* m :
         std::initializer_list<AdManagerBase*>{BannerManager.get(), BannerManager_2.get(),
                                               InterstitialManager.get(), RewardManager.get()})
        if (m)
            m->IsInited(true);
}

void AdMgr::LoadMobileAds() {
    // On completion this stops the pending time-out; when the time-out itself got here, the handle
    // is already empty.
    if (ie_InitializeTimeOut) {
        StopCoroutine(ie_InitializeTimeOut);
        ie_InitializeTimeOut = {};
    }
    // A completion that arrives after the time-out ends here, so the round is not started twice.
    if (m_IsExecuteLoadMobileAds)
        return;
    m_IsExecuteLoadMobileAds = true;
    if (!m_IsLoadAds) {
        m_IsLoadAds = true;
        LoadAds();
    }
}

// Starts the first round without waiting for the service, and shares m_IsLoadAds with
// LoadMobileAds so whichever comes first wins.
void AdMgr::LoadAdsEx() {
    if (!m_IsLoadAds) {
        m_IsLoadAds = true;
        LoadAds();
    }
}

void AdMgr::LoadAds() {
    Info("AD: Load Ads");
    KitAnalytics::Event({Name(EventType::AD), Name(::QorinSDK::AdState::LoadAds)});
    StartCoroutine(IELoadAds());
}

// The waits add up to requests at about 1.0, 1.5, 2.0 and 4.0 s, which spreads the loads. They use
// real time, so a paused time scale does not hold them up.
engine::Task AdMgr::IELoadAds() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    // A placement switched off in the config is skipped, but its wait remains, so the later ones
    // keep their times.
    if (m_SdkConfig->IsLoadBanner_AtStartGame() && BannerManager)
        BannerManager->RequestAd();
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (m_SdkConfig->IsLoadBanner_AtStartGame_2() && BannerManager_2)
        BannerManager_2->RequestAd();
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (m_SdkConfig->IsLoadInterstitial_AtStartGame() && InterstitialManager)
        InterstitialManager->RequestAd();
    co_await engine::WaitForSecondsRealtime(2.0f);
    if (m_SdkConfig->IsLoadReward_AtStartGame() && RewardManager)
        RewardManager->RequestAd();
}

}  // namespace QorinSDK::Ad
