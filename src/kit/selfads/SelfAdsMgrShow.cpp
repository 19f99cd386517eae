// The show entry points of the catalogue manager: each logs its show event, then builds the
// click and state callbacks and hands over to the on-screen forms.
#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/selfads/FullCenterSelfAdsPanel.h"
#include "kit/selfads/FullSelfAdsPanel.h"
#include "kit/selfads/MoreSelfAdsPanel.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

using Ad::AdState;
using QorinSDK::Analytics::Analytics;

namespace {
// Each show method calls this first, before it has looked up or created anything, so the event
// counts requests: a call that then finds no panel or button has been logged too.
void ShowEvent(SelfAdsEnum entry) {
    Analytics::Event({Name(EventType::SelfAds), Name(entry)});
}
void ClickEvent(SelfAdsEnum entry) {
    Analytics::Event({Name(EventType::SelfAds), Name(entry), Name(SelfAdsEnum::Click)});
}
// Logs the click event on OnAdClick and passes every state on to `next` when set.
Ad::ActionAdState Reporting(SelfAdsEnum entry, Ad::ActionAdState next) {
    // The callback may run after this function has returned, so it owns `entry` and `next` by
    // value. A click is logged first and then passed on like the other states; with an empty
    // `next` the click is still logged.
    return [entry, next = std::move(next)](AdState s) {
        if (s == AdState::OnAdClick)
            ClickEvent(entry);
        if (next)
            next(s);
    };
}
// A null `ad` still reaches Download, with an empty string for the package.
void OpenStore(const SelfAdPtr& ad) {
    Tools::SdkTools::Download(ad ? ad->Pacakge() : std::string());
}
}  // namespace

SdkSelfAds* SelfAdsMgr::ShowSelfAdIcon(AnchorPresets anchorPresets, engine::Vector2 position,
                                       engine::Transform* parent, engine::Vector3 scale,
                                       float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowSelfAdIcon);
    SdkSelfAds* button = SdkSelfAds::CreateSelfAdIcon(anchorPresets, position, parent, scale);
    if (!button)
        return nullptr;
    // The callback may be called after this method has returned, so it holds a Ref and tests it at
    // each call instead of using `this`; an empty Ref yields a null game. The methods below follow
    // the same pattern.
    engine::Ref<SelfAdsMgr> self(this);
    // The icon's caller supplies no state callback, so Reporting gets an empty one and does
    // nothing but log clicks.
    button->Show(Reporting(SelfAdsEnum::ShowSelfAdIcon, {}), OpenStore, refreshTime,
                 [self] { return self ? self->GetSelfAd() : nullptr; });
    return button;
}

SdkSelfAds* SelfAdsMgr::ShowSelfAdBanner(Ad::ActionAdState actionAdState, engine::Transform* parent,
                                         SdkSelfAds::BannerPosition position,
                                         SdkSelfAds::BannerSize size, engine::Vector3 scale,
                                         float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowSelfAdBanner);
    SdkSelfAds* button = SdkSelfAds::CreateSelfAdBanner(position, size, parent, scale);
    if (!button)
        return nullptr;
    engine::Ref<SelfAdsMgr> self(this);
    button->Show(Reporting(SelfAdsEnum::ShowSelfAdBanner, std::move(actionAdState)), OpenStore,
                 refreshTime, [self] { return self ? self->GetSelfAd() : nullptr; });
    return button;
}

// Picks a parent by screen orientation and leaves the banner itself to ShowSelfAdBanner. The panel
// member for that orientation is preferred; when it is empty, the child "Panel" of the matching
// canvas is looked up. If that fails too, the result is null and no banner is created.
SdkSelfAds* SelfAdsMgr::ShowBannerSelfAdCanvas(Ad::ActionAdState actionAdState,
                                               SdkSelfAds::BannerPosition position,
                                               SdkSelfAds::BannerSize size, float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowBannerSelfAdCanvas);
    engine::Transform* parent =
        engine::Screen::portrait() ? bannerSelfAdsPanelV.get() : bannerSelfAdsPanelH.get();
    if (!parent) {
        engine::GameObject* canvas =
            GetCanvas(engine::Screen::portrait() ? BannerSelfAdsCanvasV : BannerSelfAdsCanvasH);
        parent = canvas ? canvas->transform().Find("Panel") : nullptr;
    }
    if (!parent)
        return nullptr;
    // Both methods log, so one call sends two show events, ShowBannerSelfAdCanvas and then
    // ShowSelfAdBanner. Clicks nest the other way round: the wrapper added by ShowSelfAdBanner
    // logs first, then calls this one, which logs its own entry and ends with the caller's
    // callback. A sum of clicks over all entry names therefore counts such a click twice.
    return ShowSelfAdBanner(
        Reporting(SelfAdsEnum::ShowBannerSelfAdCanvas, std::move(actionAdState)), parent, position,
        size, {1, 1, 1}, refreshTime);
}

void SelfAdsMgr::ShowMoreSelfAd(bool bShowExitBtn, float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowMoreSelfAd);
    engine::Log::Info("Screen.width:" + std::to_string(engine::Screen::width()));
    const bool portrait = engine::Screen::portrait();
    // A reference, so that the assignment below fills the member itself. With a copy, each call
    // would run GetPanel again and add another panel component to the same child. A failed lookup
    // leaves the member empty, and the next call tries again.
    auto& cached = portrait ? moreSelfAdsPanelV : moreSelfAdsPanelH;
    if (!cached) {
        engine::GameObject* canvas = GetCanvas(portrait ? MoreAdsCanvasPathV : MoreAdsCanvasPathH);
        cached = GetPanel<MoreSelfAdsPanel>(
            canvas, portrait ? MoreSelfAdsPanelVertical : MoreSelfAdsPanelHorizontal);
    }
    MoreSelfAdsPanel* panel = cached.get();
    if (!panel)
        return;
    engine::Ref<SelfAdsMgr> self(this);
    panel->ShowMoreSelfAd(
        Reporting(SelfAdsEnum::ShowMoreSelfAd, {}),
        [self] { return self ? self->GetSelfAd() : nullptr; }, refreshTime, bShowExitBtn);
}

namespace {
// Returns the panel for the current orientation and creates it on first use. A portrait screen
// uses `v`, FullAdsCanvasPathV and `nameV`; otherwise `h`, FullAdsCanvasPathH and `nameH` apply.
// Orientation is read at each call, so after the screen turns the next show works with the other
// panel. Null means that GetPanel had no canvas or no child of that name.
template <class Panel>
Panel* FullPanel(SelfAdsMgr& mgr, engine::Ref<Panel>& h, engine::Ref<Panel>& v, const char* nameH,
                 const char* nameV) {
    const bool portrait = engine::Screen::portrait();
    auto& cached = portrait ? v : h;
    if (!cached) {
        engine::GameObject* canvas = mgr.GetCanvas(portrait ? SelfAdsMgr::FullAdsCanvasPathV
                                                            : SelfAdsMgr::FullAdsCanvasPathH);
        cached = mgr.GetPanel<Panel>(canvas, portrait ? nameV : nameH);
    }
    return cached.get();
}
}  // namespace

void SelfAdsMgr::ShowFullSelfAds(Ad::ActionAdState actionAdState, float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowSelfFullAd);
    // ShowRewardSelfAds passes the same two members and names, so both kinds of ad share one panel
    // per orientation; change these arguments in both places together.
    auto* panel = FullPanel(*this, fullSelfAdsPanelH, fullSelfAdsPanelV, FullSelfAdsPanelHorizontal,
                            FullSelfAdsPanelVertical);
    if (!panel)
        return;
    engine::Ref<SelfAdsMgr> self(this);
    panel->ShowFullSelfAd(
        Reporting(SelfAdsEnum::ShowSelfFullAd, std::move(actionAdState)),
        [self] { return self ? self->GetSelfAd() : nullptr; }, refreshTime);
}

void SelfAdsMgr::ShowFullCenterSelfAds(Ad::ActionAdState actionAdState, float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowSelfFullCenterAd);
    auto* panel = FullPanel(*this, fullCenterSelfAdsPanelH, fullCenterSelfAdsPanelV,
                            FullCenterSelfAdsPanelHorizontal, FullCenterSelfAdsPanelVertical);
    if (!panel)
        return;
    engine::Ref<SelfAdsMgr> self(this);
    panel->ShowFullSelfAd(
        Reporting(SelfAdsEnum::ShowSelfFullCenterAd, std::move(actionAdState)),
        [self] { return self ? self->GetSelfAd() : nullptr; }, refreshTime);
}

void SelfAdsMgr::ShowRewardSelfAds(Ad::ActionAdState actionAdState, std::function<void()> reward,
                                   float refreshTime) {
    ShowEvent(SelfAdsEnum::ShowSelfAdReward);
    auto* panel = FullPanel(*this, fullSelfAdsPanelH, fullSelfAdsPanelV, FullSelfAdsPanelHorizontal,
                            FullSelfAdsPanelVertical);
    // On this return `reward` is dropped uncalled and `actionAdState` hears nothing.
    if (!panel)
        return;
    engine::Ref<SelfAdsMgr> self(this);
    // `reward` is moved into the panel and never called here; when it runs is decided by the
    // panel's ShowRewardSelfAd.
    panel->ShowRewardSelfAd(
        Reporting(SelfAdsEnum::ShowSelfAdReward, std::move(actionAdState)), std::move(reward),
        [self] { return self ? self->GetSelfAd() : nullptr; }, refreshTime);
}

}  // namespace QorinSDK::SelfAds
