/*
 * Builds the waterfall of each placement and runs its show flow. A list holds the configured
 * network units first and the self-ad unit, if there is one, last. A full-screen show stores the
 * caller's actions, puts up the loading panel and hands over to ShowAd; the units' state reports
 * then come back to the placement's handler, which takes the panel down and runs those actions.
 * Banners pass no handler and look at CurShowedAd afterwards instead. Cool-downs are measured on
 * the real-time clock.
 */
#include "kit/ad/Placements.h"

#include <memory>

#include "kit/ad/NetworkUnits.h"
#include "kit/ad/selfads/SelfAdUnits.h"
#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/SDKConfig.h"
#include "kit/tools/SdkLoading.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace QorinSDK::Ad {

using engine::Log::Info;
using KitAnalytics = QorinSDK::Analytics::Analytics;

namespace {

// A float gets coarser as it grows: after a day, at 86400 s, its steps are about 0.008 s, still
// fine for cool-downs counted in seconds.
float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

Config::SDKConfig& Cfg() {
    return Config::SDKConfig::Instance();
}

void LogUnit(const char* placement, int id, const std::string& unitId) {
    Info(std::string("AD: ") + placement + ", AdId:" + std::to_string(id) +
         ", AdUnitId: " + unitId);
}

// The network units of `ids` (empty ones skipped), then the closing self-ad unit.
template <class Network, class Self, class... Extra>
std::vector<IAdPtr> Waterfall(const char* placement, const std::vector<std::string>& ids,
                              const std::string& selfId, bool isNpa, Config::AdSize size,
                              Config::AdPosition position, Extra... extra) {
    std::vector<IAdPtr> list;
    // The factory ignores the size and position it is handed; units that need them get them
    // through extra, as the banners do.
    AdManagerBase::CreateAds(
        list, ids, size, position,
        [&](int id, const std::string& adId, Config::AdSize, Config::AdPosition) -> IAdPtr {
            LogUnit(placement, id, adId);
            return std::make_shared<Network>(id, adId, isNpa, extra...);
        });
    // The self-ad unit takes the next id: with two of three network ids filled in, the list has
    // length 2 and the self ad gets id 2. If CreateAd yields no unit, the network units stand
    // alone.
    const int id = static_cast<int>(list.size());
    IAdPtr self = AdManagerBase::CreateAd(
        selfId, [&]() -> IAdPtr { return std::make_shared<Self>(id, selfId, isNpa, extra...); });
    if (self) {
        LogUnit(placement, id, selfId);
        list.push_back(std::move(self));
    }
    return list;
}

}  // namespace

// --- banners ---------------------------------------------------------------------------

BannerManagerBase::BannerManagerBase(bool isLoadedShow, Config::AdSize adSize,
                                     Config::AdPosition adPosition, bool isLoadAdAtClose,
                                     bool isNpa, const std::vector<std::string>& ids)
    : AdManagerBase(isLoadedShow, isLoadAdAtClose) {
    AddAds(Waterfall<Banner, SelfAds::Banner>("Banner", ids, Cfg().SelfAds_BannerID(), isNpa,
                                              adSize, adPosition, adSize, adPosition));
}

BannerManager::BannerManager(bool isLoadedShow, Config::AdSize adSize,
                             Config::AdPosition adPosition, bool isLoadAdAtClose, bool isNpa)
    : BannerManagerBase(isLoadedShow, adSize, adPosition, isLoadAdAtClose, isNpa,
                        {Cfg().BannerID1(), Cfg().BannerID2(), Cfg().BannerID3()}) {}

BannerManager2::BannerManager2(bool isLoadedShow, Config::AdSize adSize,
                               Config::AdPosition adPosition, bool isLoadAdAtClose, bool isNpa)
    : BannerManagerBase(isLoadedShow, adSize, adPosition, isLoadAdAtClose, isNpa,
                        {Cfg().BannerID2_1(), Cfg().BannerID2_2(), Cfg().BannerID2_3()}) {}

// If the banner on show turns out to be the self ad, the network units are asked again from the
// first one, limited by a cool-down so that frequent shows do not each cause a request.
void BannerManagerBase::ShowBanner(const std::string& adPos) {
    const std::string banner = Name(Ad::ADType::Banner);
    const std::string ad = Name(EventType::AD);
    // The leading :: matters: plain AdState would mean this namespace's enum of unit states, which
    // has no TriggerShow.
    KitAnalytics::Event({ad, banner, Name(::QorinSDK::AdState::TriggerShow), adPos}, {2});
    Info("AD: Banner, RealtimeSinceStartup: " + engine::Format::Float(Now()));
    ShowAd(nullptr, adPos, true);
    IAd* shown = CurShowedAd();
    if (!shown || shown->AdUnitId() != Cfg().SelfAds_BannerID())
        return;
    const std::string cd = engine::Format::Float(LoadBannerCDTime);
    // With a cool-down of 30 s and a request at 100 s, a show at 120 s only logs (20 < 30) and one
    // at 130 s requests again. The time is stored whatever the outcome, so a failed load uses up
    // the cool-down too.
    if (Now() - m_PreLoadBannerTime >= LoadBannerCDTime) {
        m_PreLoadBannerTime = Now();
        Info("AD: Banner, RequestAd Reason Showed Banner Is Self Ad");
        KitAnalytics::Event(
            {ad, banner, Name(::QorinSDK::AdState::RequestAd), "ReasonSelfAds", adPos}, {3});
        AdManagerBase::RequestAd(FirstAd());
    } else {
        Info("AD: Banner, LoadBanner at CD time " + cd);
        KitAnalytics::Event(
            {ad, banner, Name(::QorinSDK::AdState::RequestAd), "AtCDtime_" + cd, adPos}, {3});
    }
}

// --- interstitials ---------------------------------------------------------------------

InterstitialManager::InterstitialManager(bool isLoadedShow, bool isLoadAdAtClose, bool isNpa)
    : AdManagerBase(isLoadedShow, isLoadAdAtClose) {
    AddAds(Waterfall<Interstitial, SelfAds::InterstitialCenter>(
        "Interstitial",
        {Cfg().InterstitialAdID1(), Cfg().InterstitialAdID2(), Cfg().InterstitialAdID3()},
        Cfg().SelfAds_InterstitialAdID(), isNpa, {}, {}));
}

void InterstitialManager::ShowInterstitial(const std::string& adPos,
                                           std::function<void()> showNextAction,
                                           bool isNoFillShowSelfAd, float showInterstitialCDTime) {
    const std::string itt = Name(Ad::ADType::Itt);
    KitAnalytics::Event({Name(EventType::AD), itt, Name(::QorinSDK::AdState::TriggerShow), adPos},
                        {2});
    Info("AD: RealtimeSinceStartup: " + engine::Format::Float(Now()));
    // With the last show at 100 s and a cool-down of 30 s, a call at 120 s is refused and one at
    // 130 s goes through; IsTest() skips the check. A refused call runs the next action at once,
    // so the caller's flow goes on.
    if (!Cfg().IsTest() && Now() - m_PreShowInterstitialTime < showInterstitialCDTime) {
        const std::string cd = engine::Format::Float(showInterstitialCDTime);
        Info("AD: ShowInterstitial at CD time " + cd);
        KitAnalytics::Event(
            {Name(EventType::AD), itt, Name(::QorinSDK::AdState::Show), "AtCDtime_" + cd, adPos},
            {3});
        if (showNextAction)
            showNextAction();
        return;
    }
    // Stored before ShowAd, because the handler takes the action from this field and a report may
    // come before ShowAd returns.
    m_ShowNextAction = std::move(showNextAction);
    Tools::SdkLoading::Show("", kLoadingSeconds, nullptr);
    ShowAd([this](AdState s, IAd* ad) { AdStateHandlerInterstitial(s, ad); }, adPos,
           isNoFillShowSelfAd);
    if (isNoFillShowSelfAd && !CurShowedAd())
        if (IAd* self = GetSelfAdsAd(Cfg().SelfAds_InterstitialAdID())) {
            // Shown outside a request, its own show report reaches no handler: the cool-down
            // still counts from it.
            m_PreShowInterstitialTime = Now();
            self->Show(adPos);
        }
}

// The first report of the group below uses up the next action. An ad that opens, records an
// impression and closes sends three, but only the opening runs the action, so it does not wait for
// the close.
void InterstitialManager::AdStateHandlerInterstitial(AdState state, IAd*) {
    switch (state) {
        case AdState::OnNoAdLoaded:
        case AdState::OnAdFailedToLoad:
        case AdState::OnAdFailedShow:
        case AdState::OnAdOpening:
        case AdState::OnAdDidRecordImpression:
        case AdState::OnAdClosed: {
            Tools::SdkLoading::Hide();
            auto next = std::move(m_ShowNextAction);
            // Emptied before the call, so a next action that itself calls ShowInterstitial can
            // store its own. The assignment is needed because a moved-from std::function has
            // unspecified content.
            m_ShowNextAction = nullptr;
            if (next)
                next();
            break;
        }
        // The cool-down counts from the reported show, so a request that shows nothing does not
        // start it.
        case AdState::OnAdShow:
            m_PreShowInterstitialTime = Now();
            break;
        default:
            break;
    }
}

// --- rewarded --------------------------------------------------------------------------

RewardManager::RewardManager(bool isLoadedShow, bool isLoadAdAtClose, bool isNpa)
    : AdManagerBase(isLoadedShow, isLoadAdAtClose) {
    AddAds(Waterfall<Reward, SelfAds::Reward>(
        "Reward", {Cfg().RewardedAdID1(), Cfg().RewardedAdID2(), Cfg().RewardedAdID3()},
        Cfg().SelfAds_RewardedAdID(), isNpa, {}, {}));
}

void RewardManager::ShowReward(std::function<void()> rewardAction, const std::string& adPos,
                               std::function<void()> cancelAction, const std::string& timeOutTips) {
    m_RewardAction = std::move(rewardAction);
    m_CancelAction = std::move(cancelAction);
    m_Rewarded = false;
    m_IsLoadingTimeOut = false;
    // Numbers the request so that an old timer does no harm: if request 5 has begun when the
    // time-out of request 4 fires, 4 differs from m_Request and nothing happens.
    const unsigned request = ++m_Request;
    Tools::SdkLoading::Show(timeOutTips, kLoadingSeconds, [this, request] {
        if (request == m_Request)
            OnLoadingTimeOut();
    });
    ShowAd([this](AdState s, IAd* ad) { AdStateHandlerReward(s, ad); }, adPos, true);
}

// Once the flag is set, a late load no longer shows itself, even if no self ad exists. If no ad is
// current, the self ad takes over and is recorded as current.
void RewardManager::OnLoadingTimeOut() {
    m_IsLoadingTimeOut = true;
    if (CurShowedAd())
        return;
    if (IAd* self = GetSelfAdsAd(Cfg().SelfAds_RewardedAdID())) {
        m_CurShowedAd = self;
        self->Show(ADPos());
    }
}

void RewardManager::AdStateHandlerReward(AdState state, IAd* ad) {
    switch (state) {
        case AdState::OnAdLoaded:
            // The reward action doubles as the mark of an open request: a reward or close empties
            // it, so a later preload does not pop up an ad. The other tests keep out loads after
            // the time-out and a second ad over a current one.
            if (!m_IsLoadingTimeOut && m_RewardAction && ad && !CurShowedAd()) {
                m_CurShowedAd = ad;
                ad->Show(ADPos());
            }
            break;
        case AdState::OnAdReward: {
            // Taken out before the call, so a second report cannot pay twice. Setting m_Rewarded
            // makes the close that follows skip the cancel action.
            auto reward = std::move(m_RewardAction);
            m_RewardAction = nullptr;
            m_Rewarded = true;
            if (reward)
                reward();
            break;
        }
        case AdState::OnAdClosed: {
            // The request is over either way: a later load must not show itself.
            m_RewardAction = nullptr;
            auto cancel = std::move(m_CancelAction);
            m_CancelAction = nullptr;
            if (!m_Rewarded && cancel)
                cancel();
            Tools::SdkLoading::Hide();
            break;
        }
        // Only the panel goes; both actions stay stored for a reward or close report.
        case AdState::OnAdFailedShow:
        case AdState::OnAdOpening:
        case AdState::OnAdDidRecordImpression:
            Tools::SdkLoading::Hide();
            break;
        // A missing ad or a failed load leaves the panel up, so its time-out can still bring in
        // the self ad.
        default:
            break;
    }
}

}  // namespace QorinSDK::Ad
