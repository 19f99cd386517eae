/*
 * Runs one placement over an ordered list of units. A request goes to the first unit, and a
 * failure or time-out passes it along the NextAd links until a unit loads or the chain ends.
 * ShowAd takes the first loaded unit in list order; if there is none, it tells the caller and
 * tries a request. Units report to one handler, which reacts for the placement first and then
 * forwards the report to the latest caller. Requests go out only after IsInited has been set.
 */
#include "kit/ad/AdManagerBase.h"

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/SDKConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace QorinSDK::Ad {

using KitAnalytics = QorinSDK::Analytics::Analytics;
using engine::Log::Info;

AdManagerBase::AdManagerBase(bool isLoadedShow, bool isLoadAdAtClose)
    : m_IsLoadedShow(isLoadedShow), m_IsLoadAdAtClose(isLoadAdAtClose) {}

std::string AdManagerBase::TypeName() const {
    return Name(ADType());
}

// The handler captures a bare this, so the placement must outlive every report its units make.
Ad::AdStateHandler AdManagerBase::UnitHandler() {
    return [this](Ad::AdState state, IAd* ad) { AdStateHandler(state, ad); };
}

// One loading or loaded unit blocks a fresh request for the whole list. An empty list gives true,
// and RequestAd then passes on a null unit, which is tolerated.
bool AdManagerBase::IsCanRequestAd() {
    bool can = true;
    for (const IAdPtr& ad : m_AdList)
        if (ad->AdLoadState() == Ad::AdState::OnAdLoading ||
            ad->AdLoadState() == Ad::AdState::OnAdLoaded)
            can = false;
    Info(std::string("AD: IsCanRequestAd: ") + BoolText(can) + "，ADType: " + TypeName());
    KitAnalytics::Event(
        {Name(EventType::AD), TypeName(), Name(::QorinSDK::AdState::CanRequestAd), BoolText(can)});
    return can;
}

bool AdManagerBase::IsLoaded() const {
    for (const IAdPtr& ad : m_AdList)
        if (ad->AdLoadState() == Ad::AdState::OnAdLoaded)
            return true;
    return false;
}

void AdManagerBase::SetNpa(bool isNpa) {
    for (const IAdPtr& ad : m_AdList)
        ad->IsNpa(isNpa);
}

void AdManagerBase::AddAd(IAdPtr ad) {
    if (!ad)
        return;
    // A link that is already set, for example by CreateAds, is kept; only an open end is joined to
    // the new unit.
    if (!m_AdList.empty() && !m_AdList.back()->NextAd())
        m_AdList.back()->NextAd(ad.get());
    m_AdList.push_back(std::move(ad));
}

void AdManagerBase::AddAds(const std::vector<IAdPtr>& adList) {
    for (const IAdPtr& ad : adList)
        AddAd(ad);
}

std::vector<IAdPtr>& AdManagerBase::CreateAds(std::vector<IAdPtr>& adList,
                                              const std::vector<std::string>& strIds,
                                              Config::AdSize adSize, Config::AdPosition adPosition,
                                              const NewAd2& newAd2) {
    // Ids continue from the current size: with two units present, the ids "x", "" and "y" yield
    // units 2 and 3, as a skipped entry uses no number.
    int counter = static_cast<int>(adList.size());
    for (const std::string& id : strIds) {
        if (id.empty() || !newAd2)
            continue;
        if (IAdPtr ad = newAd2(counter, id, adSize, adPosition)) {
            adList.push_back(std::move(ad));
            ++counter;
        }
    }
    // Relinks the list from its start, overwriting earlier links so that they follow list order;
    // the last unit's link is not touched.
    for (size_t i = 1; i < adList.size(); ++i)
        adList[i - 1]->NextAd(adList[i].get());
    return adList;
}

IAdPtr AdManagerBase::CreateAd(const std::string& adId, const NewAd& newAd) {
    // An empty id means no such unit is configured, so the factory is not run and the caller gets
    // null, which AddAd ignores.
    if (!newAd || adId.empty())
        return nullptr;
    return newAd();
}

IAd* AdManagerBase::FirstAd() const {
    return m_AdList.empty() ? nullptr : m_AdList.front().get();
}

IAd* AdManagerBase::GetSelfAdsAd(const std::string& adUnitId) const {
    for (const IAdPtr& ad : m_AdList)
        if (ad->AdUnitId() == adUnitId)
            return ad.get();
    return nullptr;
}

void AdManagerBase::RequestAd() {
    if (IsCanRequestAd())
        RequestAd(FirstAd());
}

void AdManagerBase::RequestAd(IAd* ad) {
    // A request made too early is logged and dropped, not queued, so it has to be made again after
    // IsInited is set.
    if (m_IsInited) {
        Info("AD: RequestAd, ADType: " + TypeName());
        KitAnalytics::Event({Name(EventType::AD), TypeName(),
                             "Should_" + Name(::QorinSDK::AdState::RequestAd), m_ADPos},
                            {2});
        if (ad)
            ad->RequestAd(UnitHandler());
    } else {
        Info("AD: RequestAd Ad Is Not Inited , ADType: " + TypeName());
        KitAnalytics::Event(
            {Name(EventType::AD), TypeName(),
             "Shd_" + Name(::QorinSDK::AdState::RequestAd) + "_AdNoInited", m_ADPos},
            {2});
    }
}

void AdManagerBase::ShowAd(Ad::AdStateHandler adStateHandler, const std::string& adPos,
                           bool isNoFillShowSelfAd) {
    KitAnalytics::Event(
        {Name(EventType::AD), TypeName(), "Should_" + Name(::QorinSDK::AdState::Show), adPos}, {2});
    Info("AD: ShowAd, ADType: " + TypeName());
    // Replaces the previous caller's handler, so reports from units shown earlier now reach the
    // new caller.
    m_AdStateHandler = std::move(adStateHandler);
    m_ADPos = adPos;
    // From the first ShowAd on, a banner that finishes loading later appears by itself, whatever
    // the constructor was given.
    if (ADType() == Ad::ADType::Banner)
        m_IsLoadedShow = true;
    m_TriggerAdState = Ad::TriggerAdState::Show;

    const std::string selfInters = Config::SDKConfig::Instance().SelfAds_InterstitialAdID();
    IAd* taken = nullptr;
    for (const IAdPtr& ad : m_AdList) {
        if (ad->AdLoadState() != Ad::AdState::OnAdLoaded)
            continue;
        // Passes over the cross-promotion interstitial unless the caller accepts it as a filler.
        if (!isNoFillShowSelfAd && ad->AdUnitId() == selfInters)
            continue;
        taken = ad.get();
        break;
    }
    if (taken) {
        // Keeps one unit on display: the former one is hidden first, unless it is the same unit
        // being shown again.
        if (taken != m_CurShowedAd && m_CurShowedAd)
            m_CurShowedAd->Hide();
        m_CurShowedAd = taken;
        taken->Show(m_ADPos);
        return;
    }
    m_CurShowedAd = nullptr;
    Info("AD: Cur Show Ad is Null And Request Ad, ADType: " + TypeName());
    if (m_AdStateHandler) {
        // A copy is called because the handler may call ShowAd, which replaces the stored one
        // while it runs.
        Ad::AdStateHandler handler = m_AdStateHandler;
        handler(Ad::AdState::OnNoAdLoaded, nullptr);
    }
    // Does nothing more if a unit is already loading; its result will reach the handler stored
    // above.
    RequestAd();
}

void AdManagerBase::HideAd() {
    Info("AD: HideAd, ADType: " + TypeName());
    KitAnalytics::Event(
        {Name(EventType::AD), TypeName(), "Should_" + Name(::QorinSDK::AdState::Hide), m_ADPos},
        {2});
    m_TriggerAdState = Ad::TriggerAdState::Hide;
    if (IAd* shown = m_CurShowedAd) {
        // Cleared before Hide, because hiding reports back through AdStateHandler and the caller
        // should then find no current ad.
        m_CurShowedAd = nullptr;
        shown->Hide();
    }
}

void AdManagerBase::AdStateHandler(Ad::AdState adState, IAd* ad) {
    if (!ad) {
        if (m_AdStateHandler) {
            Ad::AdStateHandler handler = m_AdStateHandler;
            handler(adState, ad);
        }
        return;
    }
    const std::string id = std::to_string(ad->Id());
    Info("AD: Ad State Handler, Ad Id: " + id + ", adState:" + Name(adState) +
         ", ADType: " + TypeName());
    switch (adState) {
        case Ad::AdState::OnAdFailedToLoad:
        case Ad::AdState::OnAdTimeOutLoad:
            // The base Hide reports OnAdHided through this same method, so the caller hears that
            // before the failure itself.
            ad->Hide();
            if (IAd* next = ad->NextAd()) {
                Info("AD: RequestAd Next Ad, Next Ad Id: " + std::to_string(next->Id()) +
                     ", ADType: " + TypeName());
                // A next unit that is loaded or loading is left as it is, which also ends this
                // walk down the chain.
                if (next->AdLoadState() != Ad::AdState::OnAdLoaded &&
                    next->AdLoadState() != Ad::AdState::OnAdLoading)
                    RequestAd(next);
            } else {
                Info("AD: + RequestAd Next Ad Is Null, Ad Id: " + id + ", ADType: " + TypeName());
            }
            break;
        case Ad::AdState::OnAdLoaded:
            Info("AD: AdLoaded and Show or Hide, Ad Id: " + id + ", ADType: " + TypeName());
            // The trigger state starts as Show, so a placement with m_IsLoadedShow set displays
            // its first loaded unit even before ShowAd is called.
            if (m_IsLoadedShow && m_TriggerAdState == Ad::TriggerAdState::Show) {
                if (m_CurShowedAd && m_CurShowedAd != ad)
                    m_CurShowedAd->Hide();
                m_CurShowedAd = ad;
                ad->Show(m_ADPos);
            } else {
                // The base Hide leaves the load state at OnAdLoaded, so a later ShowAd can still
                // take this unit.
                ad->Hide();
            }
            break;
        case Ad::AdState::OnAdClosed:
            if (m_IsLoadAdAtClose) {
                Info("AD: AdClosed and Request First Ad, Ad Id: " + id + ", ADType: " + TypeName());
                m_LastCloseAdTime = static_cast<float>(engine::Time::realtimeSinceStartup());
                // Goes straight to the first unit without IsCanRequestAd, so another loaded unit
                // does not prevent the reload.
                RequestAd(FirstAd());
            }
            break;
        default:
            break;
    }
    // Forwarded last: by now any follow-up request or show has already been started.
    if (m_AdStateHandler) {
        Ad::AdStateHandler handler = m_AdStateHandler;
        handler(adState, ad);
    }
}

}  // namespace QorinSDK::Ad
