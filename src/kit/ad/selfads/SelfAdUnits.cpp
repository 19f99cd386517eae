/*
 * Adapts the cross-promotion panels to the ad-unit interface. RequestAd only posts an answer; Show
 * runs the base step and then has SelfAdsMgr open a panel, except that Banner reuses one it still
 * holds. The panel's state callback is turned back into unit events, with CallbackEvent called
 * before the matching HandleOn method. Banner and Reward requests answer loaded each time, while
 * the interstitials follow a countdown that can answer failed.
 */
#include "kit/ad/selfads/SelfAdUnits.h"

#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace QorinSDK::Ad::SelfAds {

using engine::Log::Info;
using OnAd = ::QorinSDK::OnAdState;
using PanelMgr = ::QorinSDK::SelfAds::SelfAdsMgr;
using PanelButton = ::QorinSDK::SelfAds::SdkSelfAds;

namespace {

// Handed to each panel call below, so the four formats share one value.
constexpr float kRefreshSeconds = 10;

std::string IdText(const AdBase& unit) {
    return std::to_string(unit.Id());
}

}  // namespace

// --- Banner ----------------------------------------------------------------------------

Banner::Banner(int id, std::string adUnitId, bool isNpa, Config::AdSize adSize,
               Config::AdPosition adPosition)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr), m_AdSize(adSize), m_AdPosition(adPosition) {}

// Positions other than the three named ones have no panel counterpart here and fall back to TOP.
PanelButton::BannerPosition Banner::PanelPosition(Config::AdPosition p) {
    switch (p) {
        case Config::AdPosition::Top:
            return PanelButton::BannerPosition::TOP;
        case Config::AdPosition::Bottom:
            return PanelButton::BannerPosition::BOTTOM;
        case Config::AdPosition::Center:
            return PanelButton::BannerPosition::CENTER;
        default:
            return PanelButton::BannerPosition::TOP;
    }
}

// Just two panel sizes are used: an ad size that does not equal MediumRectangle gets the plain
// banner panel.
PanelButton::BannerSize Banner::PanelSize(Config::AdSize s) {
    return s == Config::AdSize::MediumRectangle() ? PanelButton::BannerSize::MediumRectangle
                                                  : PanelButton::BannerSize::Banner;
}

void Banner::RequestAd() {
    Post(WeakSelf<Banner>(), [](Banner& u) {
        Info("AD: Banner AdLoaded, Id:" + IdText(u));
        u.CallbackEvent(OnAd::OnAdLoaded);
        u.HandleOnAdLoaded();
    });
}

// The first call opens a panel and keeps a reference to it; later calls reactivate that panel
// while the reference still yields one. Position and size are therefore read only when a panel is
// opened, and changing the members afterwards does not move a panel already held.
void Banner::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    if (auto* shown = m_SdkSelfAds.get()) {
        shown->gameObject().SetActive(true);
        return;
    }
    auto weak = WeakSelf<Banner>();
    m_SdkSelfAds = PanelMgr::Instance().ShowBannerSelfAdCanvas(
        [weak](Ad::AdState state) {
            // The panel's callback can outlive the unit, so it holds a weak pointer and locks it
            // for the length of one state. If the unit is gone the state is dropped.
            auto u = weak.lock();
            if (!u)
                return;
            // A banner reports the panel's impression as its opening event, unlike the
            // interstitial and reward units, which pass it on as an impression.
            if (state == Ad::AdState::OnAdDidRecordImpression) {
                Info("AD: Banner AdOpened, Id:" + IdText(*u));
                u->CallbackEvent(OnAd::OnAdOpening);
                u->HandleOnAdOpening();
            } else if (state == Ad::AdState::OnAdClosed) {
                Info("AD: Banner AdClosed, Id:" + IdText(*u));
                u->CallbackEvent(OnAd::OnAdClosed);
                u->HandleOnAdClosed();
            }
        },
        PanelPosition(m_AdPosition), PanelSize(m_AdSize), kRefreshSeconds);
}

// Deactivates the panel but keeps the reference, which is what lets the next Show bring the same
// panel back without opening another. Without a panel only the base step runs.
void Banner::Hide() {
    AdBase::Hide();
    if (auto* shown = m_SdkSelfAds.get())
        shown->gameObject().SetActive(false);
}

// --- InterstitialCenter / Interstitial -------------------------------------------------

InterstitialCenter::InterstitialCenter(int id, std::string adUnitId, bool isNpa)
    : InterstitialCenter(id, std::move(adUnitId), isNpa, 0) {}

// Both counters start from the same value: m_InitShowCd stays as the reload value, m_ShowCd is the
// one that runs down. The public constructor passes 0, so the centred panel never refuses a
// request.
InterstitialCenter::InterstitialCenter(int id, std::string adUnitId, bool isNpa, int initShowCd)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr),
      m_InitShowCd(initShowCd),
      m_ShowCd(initShowCd) {}

// The counter moves during the call itself and only the answer is posted, so two requests made in
// the same update still take successive turns. With a start value of 1: request one finds 1,
// lowers it to 0 and fails; request two finds 0, resets it to 1 and loads. A start value of n
// gives n failures before each load.
void InterstitialCenter::RequestAd() {
    auto weak = WeakSelf<InterstitialCenter>();
    if (m_ShowCd <= 0) {
        m_ShowCd = m_InitShowCd;
        Post(weak, [](InterstitialCenter& u) {
            Info("AD: Interstitial AdLoaded, Id:" + IdText(u));
            u.CallbackEvent(OnAd::OnAdLoaded);
            u.HandleOnAdLoaded();
        });
    } else {
        --m_ShowCd;
        // A refusal reports through SelfLoadFailedEvent in place of CallbackEvent, then runs the
        // failure handler.
        Post(weak, [](InterstitialCenter& u) {
            u.SelfLoadFailedEvent();
            u.HandleOnAdFailedToLoad();
        });
    }
}

// Shared by both interstitial panels. States other than closed and impression are ignored.
void InterstitialCenter::OnPanelState(Ad::AdState state) {
    if (state == Ad::AdState::OnAdClosed) {
        Info("AD: Interstitial AdClosed, Id:" + IdText(*this));
        CallbackEvent(OnAd::OnAdClosed);
        HandleOnAdClosed();
    } else if (state == Ad::AdState::OnAdDidRecordImpression) {
        Info("AD: Interstitial AdDidRecordImpression, Id:" + IdText(*this));
        CallbackEvent(OnAd::OnAdDidRecordImpression);
        HandleOnAdDidRecordImpression();
    }
}

void InterstitialCenter::ShowPanel() {
    auto weak = WeakSelf<InterstitialCenter>();
    PanelMgr::Instance().ShowFullCenterSelfAds(
        [weak](Ad::AdState s) {
            if (auto u = weak.lock())
                u->OnPanelState(s);
        },
        kRefreshSeconds);
}

// ShowPanel is virtual, so this one Show serves the subclass too: the base step runs first, then
// whichever panel the object's class opens.
void InterstitialCenter::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    ShowPanel();
}

// No panel is deactivated here, because unlike Banner the unit keeps no reference to the one it
// opened.
void InterstitialCenter::Hide() {
    AdBase::Hide();
}

// Start value 1 makes the first request fail and the second load, and so on in turn.
Interstitial::Interstitial(int id, std::string adUnitId, bool isNpa)
    : InterstitialCenter(id, std::move(adUnitId), isNpa, 1) {}

void Interstitial::ShowPanel() {
    // The base type is enough for the weak pointer, since the callback needs only OnPanelState,
    // which InterstitialCenter defines.
    auto weak = WeakSelf<InterstitialCenter>();
    PanelMgr::Instance().ShowFullSelfAds(
        [weak](Ad::AdState s) {
            if (auto u = weak.lock())
                u->OnPanelState(s);
        },
        kRefreshSeconds);
}

// --- Reward ----------------------------------------------------------------------------

Reward::Reward(int id, std::string adUnitId, bool isNpa)
    : AdBase(id, std::move(adUnitId), isNpa, nullptr) {}

void Reward::RequestAd() {
    Post(WeakSelf<Reward>(), [](Reward& u) {
        Info("AD: Reward AdLoaded, Id:" + IdText(u));
        u.CallbackEvent(OnAd::OnAdLoaded);
        u.HandleOnAdLoaded();
    });
}

// Earning the reward and closing the panel arrive as separate states and are reported separately,
// so a close without an earlier reward state grants nothing through this unit.
void Reward::Show(const std::string& adPos) {
    AdBase::Show(adPos);
    auto weak = WeakSelf<Reward>();
    PanelMgr::Instance().ShowRewardSelfAds(
        [weak](Ad::AdState state) {
            auto u = weak.lock();
            if (!u)
                return;
            if (state == Ad::AdState::OnAdReward) {
                u->CallbackEvent(OnAd::OnUserEarnedReward);
                Info("AD: Reward UserEarnedReward, Id:" + IdText(*u));
                u->HandleOnAdReward();
            } else if (state == Ad::AdState::OnAdClosed) {
                Info("AD: Reward AdClosed, Id:" + IdText(*u));
                u->CallbackEvent(OnAd::OnAdClosed);
                u->HandleOnAdClosed();
            } else if (state == Ad::AdState::OnAdDidRecordImpression) {
                Info("AD: Reward AdDidRecordImpression, Id:" + IdText(*u));
                u->CallbackEvent(OnAd::OnAdDidRecordImpression);
                u->HandleOnAdDidRecordImpression();
            }
        },
        [] {}, kRefreshSeconds);
}

void Reward::Hide() {
    AdBase::Hide();
}

}  // namespace QorinSDK::Ad::SelfAds
