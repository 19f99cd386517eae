/*
 * Declares the component behind one cross-promotion button. The two static creators return an
 * instance for an icon or a banner, and Show takes the ad state, the click callback, the interval
 * and a supplier that is asked for a game, so the button doesn't depend on the catalogue class
 * itself. Update is the per-frame hook, with preTime and m_RefreshTime as the timing state.
 */
#pragma once
// The icon and banner buttons of cross-promotion: they rotate through picked games every
// refresh interval (real time) and report clicks.

#include <functional>
#include <limits>

#include "kit/ad/AdState.h"
#include "kit/selfads/AnchorPresets.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {
class Transform;
}

namespace QorinSDK::SelfAds {

class SdkSelfAds : public engine::Component {
  public:
    enum class BannerPosition { TOP = 0, BOTTOM = 1, CENTER = 2 };
    enum class BannerSize { Banner = 0, MediumRectangle = 1 };
    using GetSelfAd = std::function<SelfAdPtr()>;

    static constexpr const char* BtnIconSelfAdsPath = "SelfAds/BtnIconSelfAds";
    static constexpr const char* BtnBanner1SelfAdsPath = "SelfAds/BtnBannerSelfAds1";
    static constexpr const char* BtnBanner2SelfAdsPath = "SelfAds/BtnBannerSelfAds2";

    static SdkSelfAds* CreateSelfAdIcon(AnchorPresets anchorPresets, engine::Vector2 position,
                                        engine::Transform* parent, engine::Vector3 scale);
    static SdkSelfAds* CreateSelfAdBanner(BannerPosition position, BannerSize bannerSize,
                                          engine::Transform* parent, engine::Vector3 scale);

    void Show(Ad::ActionAdState actionAdState, std::function<void(const SelfAdPtr&)> btnClickAction,
              float refreshTime, GetSelfAd refreshGetSelfAd);
    void Update() override;

    BannerSize _BannerSize() const { return m_BannerSize; }
    void _BannerSize(BannerSize v) { m_BannerSize = v; }

    Ad::ActionAdState m_ActionAdState;
    // Supplier of the game to display. SelfAdsMgr::GetSelfAd, which fits this type, returns null
    // when both catalogue lists are empty.
    GetSelfAd m_refreshGetSelfAd;
    float m_RefreshTime = 10;
    SelfAdPtr m_SelfAd;
    // lowest() is the most negative float, so the current time minus it exceeds any ordinary
    // interval; min() would be a tiny positive number.
    float preTime = std::numeric_limits<float>::lowest();

  private:
    BannerSize m_BannerSize = BannerSize::Banner;
};

}  // namespace QorinSDK::SelfAds
