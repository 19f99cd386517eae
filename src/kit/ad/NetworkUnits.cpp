/*
 * Drives the mobile-ads service for single ad units: each request builds a fresh service object,
 * attaches callbacks to it and only then loads it. The callbacks do no work themselves; each posts
 * a job that reaches the unit through a weak reference, reports the event and, as a rule, calls
 * the unit's handler, which leads on to the placement. The service object is null until the first
 * request, so Show, Hide and IsLoaded allow for that. The unit kinds differ mainly in how they
 * replace an old object and which callbacks they attach.
 */
#include "kit/ad/NetworkUnits.h"

#include "kit/tools/UnityThread.h"
#include "platform/core/Log.h"

namespace QorinSDK::Ad {

using engine::ads::AdError;
using engine::Log::Info;
using OnAd = ::QorinSDK::OnAdState;

namespace {

// The ad is taken by value, so the coroutine frame keeps its own shared_ptr across the wait; a
// reference would dangle once CreateAd has returned.
engine::Task DestroyLater(std::shared_ptr<engine::ads::InterstitialAd> ad, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    ad->Destroy();
}

std::string IdText(const AdBase& unit) {
    return std::to_string(unit.Id());
}

}  // namespace

engine::ads::AdSize ServiceSize(Config::AdSize size) {
    return {size.width, size.height};
}

engine::ads::AdPosition ServicePosition(Config::AdPosition position) {
    switch (position) {
        case Config::AdPosition::Top:
            return engine::ads::AdPosition::Top;
        case Config::AdPosition::Bottom:
            return engine::ads::AdPosition::Bottom;
        case Config::AdPosition::TopLeft:
            return engine::ads::AdPosition::TopLeft;
        case Config::AdPosition::TopRight:
            return engine::ads::AdPosition::TopRight;
        case Config::AdPosition::BottomLeft:
            return engine::ads::AdPosition::BottomLeft;
        case Config::AdPosition::BottomRight:
            return engine::ads::AdPosition::BottomRight;
        case Config::AdPosition::Center:
            return engine::ads::AdPosition::Center;
    }
    // Reached only by a value outside the enumerators, such as a number cast from settings. With
    // no default case, the compiler can warn when a new position lacks a mapping.
    return engine::ads::AdPosition::Bottom;
}

// --- Interstitial ----------------------------------------------------------------------

Interstitial::Interstitial(int id, std::string adUnitId, bool isNpa)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr) {}

// False until the first request has built an ad. Each check on an existing ad writes a log line,
// so polling this fills the log.
bool Interstitial::IsLoaded() {
    if (!m_InterstitialAd)
        return false;
    const bool loaded = m_InterstitialAd->IsLoaded();
    Info(std::string("AD: Interstitial Check IsLoaded : ") + BoolText(loaded) +
         " , Id:" + IdText(*this));
    return loaded;
}

void Interstitial::CreateAd() {
    AdBase::CreateAd();
    if (m_InterstitialAd) {
        // Moving the pointer out leaves the member null and makes the coroutine the old ad's
        // holder. The old ad keeps its callbacks, so a close arriving during the wait can still
        // reach this unit.
        auto old = std::move(m_InterstitialAd);
        Tools::UnityThread::executeCoroutine(
            [old] { return DestroyLater(old, kDestroyReplacedAfterSeconds); });
    }
    m_InterstitialAd = engine::ads::Instance().CreateInterstitialAd(AdUnitId());
    // The unit owns the ad and the ad keeps these callbacks, so a strong reference here would form
    // a cycle and neither would be freed.
    auto weak = WeakSelf<Interstitial>();
    engine::ads::AdCallbacks cb;
    // In these jobs the event report comes before the handler, so whatever the placement does in
    // answer, such as another request, follows the report of its cause.
    cb.OnAdLoaded = [weak] {
        Post(weak, [](Interstitial& u) {
            Info("AD: Interstitial AdLoaded, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdLoaded);
            u.HandleOnAdLoaded();
        });
    };
    cb.OnAdFailedToLoad = [weak](const AdError& e) {
        // The callback only borrows the error, while the job may run after the callback has
        // returned, so the job carries its own copy.
        Post(weak, [e](Interstitial& u) {
            Info("AD: Interstitial AdFailedToLoad with message: " + e.ToString() +
                 " Id:" + IdText(u));
            u.LoadFailedEvent(e.GetCode(), e.GetMessage());
            u.HandleOnAdFailedToLoad();
        });
    };
    cb.OnAdOpening = [weak] {
        Post(weak, [](Interstitial& u) {
            Info("AD: Interstitial AdOpening, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdOpening);
            u.HandleOnAdOpening();
        });
    };
    cb.OnAdClosed = [weak] {
        Post(weak, [](Interstitial& u) {
            Info("AD: Interstitial AdClosed, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdClosed);
            u.HandleOnAdClosed();
        });
    };
    // The paid amount is dropped here: only the fact that a payment event occurred goes on.
    cb.OnAdPaid = [weak](const engine::ads::AdValue&) {
        Post(weak, [](Interstitial& u) {
            Info("AD: Interstitial PaidEvent, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnPaidEvent);
            u.HandleOnPaidEvent();
        });
    };
    cb.OnAdImpressionRecorded = [weak] {
        Post(weak, [](Interstitial& u) {
            Info("AD: Interstitial AdDidRecordImpression, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdDidRecordImpression);
            u.HandleOnAdDidRecordImpression();
        });
    };
    // A failed show passes on the code alone, with the error text going to the log; a failed load
    // reports code and message.
    cb.OnAdFailedToShow = [weak](const AdError& e) {
        Post(weak, [e](Interstitial& u) {
            Info("AD: Interstitial FailedToShow, Id:" + IdText(u) + ", Error: " + e.ToString());
            u.ShowFailedEvent(e.GetCode());
            u.HandleOnAdFailedShow();
        });
    };
    m_InterstitialAd->SetCallbacks(std::move(cb));
}

// CreateAd attaches the callbacks before LoadAd runs, so even an immediate answer finds them in
// place. A request starts from a new ad, never from the one loaded before.
void Interstitial::RequestAd() {
    CreateAd();
    m_InterstitialAd->LoadAd(GetAdRequest());
}

// Does not test whether the ad has loaded; that is left to the caller. Before the first request
// only the base part runs.
void Interstitial::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    if (m_InterstitialAd)
        m_InterstitialAd->Show();
}

// A full-screen ad is closed by the player, so the service ad is left alone.
void Interstitial::Hide() {
    AdBase::Hide();
}

// --- Banner ----------------------------------------------------------------------------

Banner::Banner(int id, std::string adUnitId, bool isNpa, Config::AdSize adSize,
               Config::AdPosition adPosition)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr), m_AdSize(adSize), m_AdPosition(adPosition) {}

// Unlike an interstitial, the old view is destroyed at once and before the new one is created, so
// the two never overlap on screen. No impression or failed-show callback is attached, so the
// service's reports of these do not reach a banner unit.
void Banner::CreateAd() {
    AdBase::CreateAd();
    if (m_BannerView) {
        m_BannerView->Destroy();
        m_BannerView.reset();
    }
    m_BannerView = engine::ads::Instance().CreateBannerView(AdUnitId(), ServiceSize(m_AdSize),
                                                            ServicePosition(m_AdPosition));
    auto weak = WeakSelf<Banner>();
    engine::ads::AdCallbacks cb;
    cb.OnAdLoaded = [weak] {
        Post(weak, [](Banner& u) {
            Info("AD: Banner AdLoaded, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdLoaded);
            u.HandleOnAdLoaded();
        });
    };
    cb.OnAdFailedToLoad = [weak](const AdError& e) {
        Post(weak, [e](Banner& u) {
            Info("AD: Banner AdFailedToLoad with message: " + e.ToString() + "Id:" + IdText(u));
            u.LoadFailedEvent(e.GetCode(), e.GetMessage());
            u.HandleOnAdFailedToLoad();
        });
    };
    cb.OnAdOpening = [weak] {
        Post(weak, [](Banner& u) {
            Info("AD: Banner AdOpened, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdOpening);
            u.HandleOnAdOpening();
        });
    };
    // A banner's close is the return from its click-through: logged and counted, but the
    // placement is not told (it would reload).
    cb.OnAdClosed = [weak] {
        Post(weak, [](Banner& u) {
            Info("AD: Banner AdClosed, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdClosed);
        });
    };
    cb.OnAdPaid = [weak](const engine::ads::AdValue&) {
        Post(weak, [](Banner& u) {
            Info("AD: Banner PaidEvent, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnPaidEvent);
            u.HandleOnPaidEvent();
        });
    };
    m_BannerView->SetCallbacks(std::move(cb));
}

void Banner::RequestAd() {
    CreateAd();
    m_BannerView->LoadAd(GetAdRequest());
}

void Banner::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    if (m_BannerView) {
        // Hiding first makes Show start from a hidden view, whether or not the banner was already
        // up.
        m_BannerView->Hide();
        m_BannerView->Show();
    }
}

// The view is hidden but kept, so a later Show can use it again without a new request.
void Banner::Hide() {
    AdBase::Hide();
    if (m_BannerView)
        m_BannerView->Hide();
}

// --- Reward ----------------------------------------------------------------------------

Reward::Reward(int id, std::string adUnitId, bool isNpa)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr) {}

bool Reward::IsLoaded() {
    if (!m_RewardAd)
        return false;
    const bool loaded = m_RewardAd->IsLoaded();
    Info(std::string("AD: Reward Check IsLoaded : ") + BoolText(loaded) + " , Id:" + IdText(*this));
    return loaded;
}

// Assigning the new ad lets go of the previous one, with no delayed teardown as for interstitials.
void Reward::CreateAd() {
    AdBase::CreateAd();
    m_RewardAd = engine::ads::Instance().CreateRewardedAd(AdUnitId());
    auto weak = WeakSelf<Reward>();
    engine::ads::AdCallbacks cb;
    cb.OnAdLoaded = [weak] {
        Post(weak, [](Reward& u) {
            Info("AD: Reward AdLoaded, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdLoaded);
            u.HandleOnAdLoaded();
        });
    };
    cb.OnAdFailedToLoad = [weak](const AdError& e) {
        Post(weak, [e](Reward& u) {
            Info("AD: Reward AdFailedToLoad with message: " + e.ToString() + " Id:" + IdText(u));
            u.LoadFailedEvent(e.GetCode(), e.GetMessage());
            u.HandleOnAdFailedToLoad();
        });
    };
    cb.OnAdOpening = [weak] {
        Post(weak, [](Reward& u) {
            Info("AD: Reward AdOpening with message: Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdOpening);
            u.HandleOnAdOpening();
        });
    };
    cb.OnAdFailedToShow = [weak](const AdError& e) {
        Post(weak, [e](Reward& u) {
            Info("AD: Reward AdFailedToShow with message: " + e.ToString() + "Id:" + IdText(u));
            u.ShowFailedEvent(e.GetCode());
            u.HandleOnAdFailedShow();
        });
    };
    // The service's reward type and amount are ignored; what the player gets is the action given
    // to RewardManager. This job must run before the close job, because the close drops that
    // action.
    cb.OnUserEarnedReward = [weak](const engine::ads::Reward&) {
        Post(weak, [](Reward& u) {
            u.CallbackEvent(OnAd::OnUserEarnedReward);
            Info("AD: Reward UserEarnedReward, Id:" + IdText(u));
            u.HandleOnAdReward();
        });
    };
    cb.OnAdClosed = [weak] {
        Post(weak, [](Reward& u) {
            Info("AD: Reward AdClosed, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdClosed);
            u.HandleOnAdClosed();
        });
    };
    cb.OnAdImpressionRecorded = [weak] {
        Post(weak, [](Reward& u) {
            Info("AD: Reward AdDidRecordImpression, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdDidRecordImpression);
            u.HandleOnAdDidRecordImpression();
        });
    };
    cb.OnAdPaid = [weak](const engine::ads::AdValue&) {
        Post(weak, [](Reward& u) {
            Info("AD: Reward PaidEvent, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnPaidEvent);
            u.HandleOnPaidEvent();
        });
    };
    m_RewardAd->SetCallbacks(std::move(cb));
}

void Reward::RequestAd() {
    CreateAd();
    m_RewardAd->LoadAd(GetAdRequest());
}

void Reward::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    if (m_RewardAd)
        m_RewardAd->Show();
}

void Reward::Hide() {
    AdBase::Hide();
}

}  // namespace QorinSDK::Ad
