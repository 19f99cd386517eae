/*
 * Builds small ad buttons, as icons or banners, from prefabs and keeps their content fresh. The
 * two Create methods instantiate a template, place it, attach this component and record the banner
 * size; they return null when the template is missing. Show then stores the callbacks and the
 * interval and wires the click, but draws no ad itself. Update does that, asking the source for a
 * new ad whenever the interval has passed and writing it into the child image and text.
 */
#include "kit/selfads/SdkSelfAds.h"

#include "kit/selfads/IconAni.h"
#include "kit/selfads/PanelTools.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

namespace {
engine::GameObject* Instantiate(const char* path, engine::Transform* parent) {
    auto prefab = engine::Resources::LoadPrefab(path);
    if (!prefab) {
        engine::Log::Error(std::string("SelfAds: button template missing: ") + path);
        return nullptr;
    }
    return prefab->Instantiate(parent);
}
}  // namespace

SdkSelfAds* SdkSelfAds::CreateSelfAdIcon(AnchorPresets anchorPresets, engine::Vector2 position,
                                         engine::Transform* parent, engine::Vector3 scale) {
    engine::GameObject* go = Instantiate(BtnIconSelfAdsPath, nullptr);
    if (!go)
        return nullptr;
    go->transform().position({0, 0, 0});
    // Reparenting with `true` keeps the world position and may change the local scale, so the
    // wanted scale is set after it.
    go->transform().SetParent(parent, true);
    go->transform().localScale(scale);
    // The casts drop fractions, so an offset of 10.9 becomes 10.
    if (auto* rt = go->GetComponent<engine::RectTransform>())
        RectTransformExtensions::SetAnchor(*rt, anchorPresets, static_cast<int>(position.x),
                                           static_cast<int>(position.y));
    // SetAnchor deals with x and y only; z is set to 0 here to keep the icon in its parent's
    // plane.
    auto p = go->transform().localPosition();
    go->transform().localPosition({p.x, p.y, 0});
    go->AddComponent<IconAni>();
    auto* self = go->AddComponent<SdkSelfAds>();
    self->_BannerSize(BannerSize::Banner);
    return self;
}

SdkSelfAds* SdkSelfAds::CreateSelfAdBanner(BannerPosition position, BannerSize bannerSize,
                                           engine::Transform* parent, engine::Vector3 scale) {
    engine::GameObject* go = Instantiate(
        bannerSize == BannerSize::MediumRectangle ? BtnBanner2SelfAdsPath : BtnBanner1SelfAdsPath,
        parent);
    if (!go)
        return nullptr;
    go->transform().localPosition({0, 0, 0});
    go->transform().localScale({1, 1, 1});
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        switch (position) {
            case BannerPosition::TOP:
                // The pivot matches the anchored edge, so at offset 0 the banner's top edge lies
                // on the parent's top edge. The other positions work the same way.
                rt->pivot = {0.5f, 1};
                RectTransformExtensions::SetAnchor(*rt, AnchorPresets::TopCenter);
                break;
            case BannerPosition::BOTTOM:
                rt->pivot = {0.5f, 0};
                RectTransformExtensions::SetAnchor(*rt, AnchorPresets::BottomCenter);
                break;
            case BannerPosition::CENTER:
                rt->pivot = {0.5f, 0.5f};
                RectTransformExtensions::SetAnchor(*rt, AnchorPresets::MiddleCenter);
                break;
        }
    }
    go->transform().localScale(scale);
    auto* self = go->AddComponent<SdkSelfAds>();
    self->_BannerSize(bannerSize);
    return self;
}

void SdkSelfAds::Show(Ad::ActionAdState actionAdState,
                      std::function<void(const SelfAdPtr&)> btnClickAction, float refreshTime,
                      GetSelfAd refreshGetSelfAd) {
    m_ActionAdState = std::move(actionAdState);
    m_RefreshTime = refreshTime;
    m_refreshGetSelfAd = std::move(refreshGetSelfAd);
    if (auto* button = GetComponent<engine::Button>()) {
        // Keeps a repeated Show from stacking click handlers; listeners added elsewhere on this
        // button go too.
        button->onClick.RemoveAllListeners();
        engine::Ref<SdkSelfAds> self(this);
        button->onClick.AddListener([self, btnClickAction] {
            auto* me = self.get();
            if (!me)
                return;
            if (me->m_ActionAdState)
                me->m_ActionAdState(Ad::AdState::OnAdClick);
            // m_SelfAd is read at the click, so the action gets the ad current at that moment, or
            // null if none has been drawn.
            if (btnClickAction)
                btnClickAction(me->m_SelfAd);
        });
    }
    engine::Log::Info("SelfAds: RefreshTime: " + std::to_string(refreshTime));
    // Reported once per Show, not for each ad that Update puts in later.
    if (m_ActionAdState)
        m_ActionAdState(Ad::AdState::OnAdDidRecordImpression);
}

void SdkSelfAds::Update() {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // The interval must be exceeded: with 10 s, a difference of exactly 10 still waits.
    if (!(m_RefreshTime < now - preTime))
        return;
    // Moved on before the source is asked, so a null answer is retried after a full interval and
    // not on the next frame.
    preTime = now;
    if (!m_refreshGetSelfAd) {
        m_SelfAd = nullptr;
        return;
    }
    SelfAdPtr ad = m_refreshGetSelfAd();
    // A null answer keeps the previous ad both on display and for clicks, whereas having no source
    // at all clears m_SelfAd above.
    if (!ad)
        return;
    m_SelfAd = ad;
    if (auto* icon = PanelTools::Find<engine::Image>(*this, "ImgIcon"))
        icon->sprite = m_BannerSize == BannerSize::MediumRectangle
                           ? ad->GetSpriteImage(SelfAd::DefaultImage1)
                           : ad->GetSpriteIcon();
    if (auto* name = PanelTools::Find<engine::Text>(*this, "TxtName"))
        name->text(ad->Name());
}

}  // namespace QorinSDK::SelfAds
