/*
 * Drives one ad unit through request, load, show and hide, and keeps two states: the latest event,
 * and the load state that the placement consults before it requests or shows. RequestAd stores the
 * handler, then either reports a held ad at once or starts the unit's own load with a time-out
 * coroutine beside it. An answer that arrives in time marks the request complete, which silences
 * the coroutine. The HandleOn methods write the states first and call the handler last, because
 * the handler may start another request or a show from inside that call.
 */
#include "kit/ad/AdBase.h"

#include "kit/ad/AdMgr.h"
#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/tools/UnityThread.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace QorinSDK::Ad {

using KitAnalytics = QorinSDK::Analytics::Analytics;

void PostToMainThread(std::function<void()> job) {
    Tools::UnityThread::executeInUpdate(std::move(job));
}

AdBase::AdBase(int id, std::string adUnitId, bool isNpa, IAd* nextAd)
    : m_Id(id), m_AdUnitId(std::move(adUnitId)), m_IsNpa(isNpa), m_NextAd(nextAd) {}

AdBase::~AdBase() = default;

void AdBase::UnitEvent(const std::string& step) const {
    // The position comes from the latest Show, so events before the first show carry "None".
    KitAnalytics::Event(
        {Name(EventType::AD), Name(ADType()), step, "Id_" + std::to_string(m_Id), m_AdPos}, {2, 3});
}

void AdBase::CallbackEvent(::QorinSDK::OnAdState step) const {
    UnitEvent(Name(step));
}

void AdBase::LoadFailedEvent(int code, const std::string& message) const {
    m_LastError = "load failed, code " + std::to_string(code) + ": " + message;
    // The type is cut to its first letter, so Reward is logged as "R", and the free text goes
    // through EventString to stay short.
    KitAnalytics::Event({Name(EventType::AD), Name(ADType()).substr(0, 1), "FL",
                         "Id_" + std::to_string(m_Id), std::to_string(code), EventString(message)},
                        {2, 3, 4});
}

void AdBase::ShowFailedEvent(int code) const {
    m_LastError = "show failed, code " + std::to_string(code);
    KitAnalytics::Event(
        {Name(EventType::AD), Name(ADType()), Name(::QorinSDK::OnAdState::OnAdFailedToShow),
         "Id_" + std::to_string(m_Id), std::to_string(code)},
        {2, 3});
}

void AdBase::SelfLoadFailedEvent() const {
    m_LastError = "no cross-promotion to show";
    KitAnalytics::Event(
        {Name(EventType::AD), Name(ADType()).substr(0, 1), "FL", "Id_" + std::to_string(m_Id)},
        {2});
}

void AdBase::SelfShowFailedEvent() const {
    m_LastError = "cross-promotion show failed";
    KitAnalytics::Event(
        {Name(EventType::AD), Name(ADType()), Name(::QorinSDK::OnAdState::OnAdFailedToShow),
         "Id_" + std::to_string(m_Id)},
        {2});
}

void AdBase::CreateAd() {
    engine::Log::Info("AD: " + Name(ADType()) + " CreateAd, Id:" + std::to_string(m_Id));
    UnitEvent(Name(::QorinSDK::AdState::Create));
}

void AdBase::RequestAd(AdStateHandler aStateHandler) {
    engine::Log::Info("AD_" + Name(ADType()) + " RequestAd, Id:" + std::to_string(m_Id));
    UnitEvent(Name(::QorinSDK::AdState::RequestAd));
    m_RequestTime = engine::Time::realtimeSinceStartup();
    m_AdStateHandler = std::move(aStateHandler);
    // Cleared before the IsLoaded check, because HandleOnAdLoaded sets it again.
    m_IsRequestAdComplete = false;
    // A unit that still holds an ad answers at once, with no new load and no time-out.
    if (IsLoaded()) {
        HandleOnAdLoaded();
        return;
    }
    // Reported before the load starts, so a load that answers immediately is not overwritten by
    // OnAdLoading.
    HandleOnAdLoading();
    RequestAd();
    StartRequestTimeOut();
}

void AdBase::Show(const std::string& adPos) {
    engine::Log::Info("AD: " + Name(ADType()) + " Show, Id:" + std::to_string(m_Id));
    m_AdPos = adPos;
    UnitEvent(Name(::QorinSDK::AdState::Show));
    HandleOnAdShow();
}

void AdBase::Hide() {
    engine::Log::Info("AD: " + Name(ADType()) + " Hide, Id:" + std::to_string(m_Id));
    UnitEvent(Name(::QorinSDK::AdState::Hide));
    HandleOnAdHided();
}

void AdBase::StartRequestTimeOut() {
    AdMgr& mgr = AdMgr::Instance();
    // Without this stop, a request at 0 s repeated at 20 s would be timed out at 30 s, only 10 s
    // into the second one.
    if (m_RequestTimeOut)
        mgr.StopCoroutine(m_RequestTimeOut);
    m_RequestTimeOut = mgr.StartCoroutine(RequestTimeOut(weak_from_this()));
}

// The coroutine runs on AdMgr and holds the unit weakly, so waiting does not keep it alive. The
// unit must be owned by a shared_ptr, or the lock fails and no time-out is reported.
engine::Task AdBase::RequestTimeOut(std::weak_ptr<AdBase> unit) {
    co_await engine::WaitForSecondsRealtime(kRequestTimeOutSeconds);
    auto self = unit.lock();
    if (!self)
        co_return;
    // Cleared before reporting: the handler may request this unit again, and that must neither
    // stop this running coroutine nor lose the new handle.
    self->m_RequestTimeOut = {};
    if (self->m_IsRequestAdComplete)
        co_return;
    engine::Log::Info("AD: Request Time Out, ADType: " + Name(self->ADType()));
    self->UnitEvent(Name(::QorinSDK::AdState::RequestAdTimeOut));
    self->HandleOnAdTimeOutToLoad();
}

std::string AdBase::EventString(const std::string& text) {
    // "No fill: code 3" becomes "No_fill__code_3"; a text of 20 bytes stays whole, one of 21 is
    // cut.
    std::string s = text.size() >= 21 ? text.substr(0, 19) : text;
    for (char& c : s)
        if (c == '.' || c == ' ' || c == ':' || c == '<' || c == '>')
            c = '_';
    return s;
}

engine::ads::AdRequest AdBase::GetAdRequest() const {
    engine::ads::AdRequest request;
    if (m_IsNpa) {
        engine::Log::Info("Ad Request Npa True");
        // The flag is read when the request is built, so a changed consent affects later requests.
        request.extras["npa"] = "1";
    } else {
        engine::Log::Info("Ad Request Npa false");
    }
    return request;
}

void AdBase::Report(Ad::AdState state) {
    if (m_AdStateHandler) {
        // The handler may replace itself (a new request from inside it): call a copy.
        AdStateHandler handler = m_AdStateHandler;
        handler(state, this);
    }
}

void AdBase::HandleOnAdLoading() {
    m_AdState = m_AdLoadState = Ad::AdState::OnAdLoading;
    Report(Ad::AdState::OnAdLoading);
}
void AdBase::HandleOnAdLoaded() {
    m_AdState = m_AdLoadState = Ad::AdState::OnAdLoaded;
    m_IsRequestAdComplete = true;
    Report(Ad::AdState::OnAdLoaded);
}
void AdBase::HandleOnAdFailedToLoad() {
    m_AdState = m_AdLoadState = Ad::AdState::OnAdFailedToLoad;
    m_IsRequestAdComplete = true;
    Report(Ad::AdState::OnAdFailedToLoad);
}
void AdBase::HandleOnAdTimeOutToLoad() {
    m_LastError =
        "no answer within " + std::to_string(static_cast<int>(kRequestTimeOutSeconds)) + " s";
    // The load state is left alone, normally at OnAdLoading, so the placement still counts this
    // unit as busy and a late load can still be taken.
    m_AdState = Ad::AdState::OnAdTimeOutLoad;
    m_IsRequestAdComplete = true;
    Report(Ad::AdState::OnAdTimeOutLoad);
}
void AdBase::HandleOnAdShow() {
    m_AdState = Ad::AdState::OnAdShow;
    // A banner keeps its loaded state and can be shown again without a request; the other types
    // are used up by one show.
    if (ADType() != Ad::ADType::Banner)
        m_AdLoadState = Ad::AdState::OnAdShow;
    Report(Ad::AdState::OnAdShow);
}
void AdBase::HandleOnAdFailedShow() {
    m_AdState = Ad::AdState::OnAdFailedShow;
    // Marks the held ad as gone, so ShowAd skips this unit and it no longer blocks a new request.
    m_AdLoadState = Ad::AdState::OnAdFailedToLoad;
    Report(Ad::AdState::OnAdFailedShow);
}
void AdBase::HandleOnAdOpening() {
    m_AdState = Ad::AdState::OnAdOpening;
    Report(Ad::AdState::OnAdOpening);
}
void AdBase::HandleOnAdDidRecordImpression() {
    m_AdState = Ad::AdState::OnAdDidRecordImpression;
    Report(Ad::AdState::OnAdDidRecordImpression);
}
void AdBase::HandleOnPaidEvent() {
    m_AdState = Ad::AdState::OnPaidEvent;
    Report(Ad::AdState::OnPaidEvent);
}
void AdBase::HandleOnAdHided() {
    m_AdState = Ad::AdState::OnAdHided;
    Report(Ad::AdState::OnAdHided);
}
void AdBase::HandleOnAdReward() {
    m_AdState = Ad::AdState::OnAdReward;
    Report(Ad::AdState::OnAdReward);
}
void AdBase::HandleOnAdClosed() {
    m_AdState = Ad::AdState::OnAdClosed;
    Report(Ad::AdState::OnAdClosed);
}

}  // namespace QorinSDK::Ad
