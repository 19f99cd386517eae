#pragma once
// The ad service's on-screen forms, built in the interface tree like any other panel (so they
// are drawn in the window and present in headless runs):
//   "AdServiceBanner"        a strip of the banner's size at its screen position; a tap opens
//                            the click-through
//   "AdServiceInterstitial"  a full-screen card "btnAdOpen"; its close button "btnAdClose"
//                            appears after 3 s
//   "AdServiceRewarded"      a full-screen card with a 5 s count-down; then the reward is
//                            earned and "btnAdClose" appears (at once when skipping is allowed)
// While a full-screen card is up the game is held (engine::Time::AddHold) and the card's own
// buttons are the only ones a pointer reaches. Real time drives every timer. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/services/ads/MobileAds.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace engine::ads {

struct Creative {
    std::string id;
    std::string headline;
    std::string click;  // http(s) click-through, or empty
    TexturePtr picture;
    bool skippable = false;
};

class AdOverlay : public Component {
  public:
    static constexpr const char* BannerName = "AdServiceBanner";
    static constexpr const char* InterstitialName = "AdServiceInterstitial";
    static constexpr const char* RewardedName = "AdServiceRewarded";
    static constexpr const char* CloseButtonName = "btnAdClose";
    static constexpr const char* OpenButtonName = "btnAdOpen";
    static constexpr float kInterstitialCloseAfter = 3.0f;  // seconds of real time
    static constexpr float kRewardAfter = 5.0f;             // seconds of real time

    struct Events {
        std::function<void()> clicked;  // the card or strip was tapped (click-through opened)
        std::function<void()> rewarded;
        std::function<void()> closed;
    };

    enum class Kind { Banner, Interstitial, Rewarded };

    // A banner strip, created hidden; Place/SetCreative/SetVisible drive it.
    static AdOverlay* CreateBanner(AdSize size, AdPosition position, Events events);
    // A full-screen card, shown at once; it destroys itself when closed.
    static AdOverlay* ShowFullScreen(Kind kind, const Creative& creative, bool allowSkip,
                                     Events events);

    void SetCreative(const Creative& creative);
    void SetVisible(bool visible);
    void Close();  // full-screen: as the close button (no-op before it may close)

    Kind kind() const { return kind_; }
    float elapsed() const { return elapsed_; }
    bool canClose() const { return closeAllowed_; }

    void Update() override;
    void OnDestroy() override;

  private:
    void BuildCard(const Creative& creative);
    void Click();

    Kind kind_ = Kind::Banner;
    Events events_;
    Creative creative_;
    float elapsed_ = 0;
    bool allowSkip_ = false;
    bool rewarded_ = false;
    bool closeAllowed_ = false;
    bool closed_ = false;
    bool holding_ = false;
    Ref<Button> close_;
    Ref<Text> countDown_;
};

// Built-in creatives for offline fills and test units: a picture drawn in code, a headline
// and a click-through. `seed` picks one of them. Safe on any thread.
Creative BuiltInCreative(bool fullScreen, unsigned seed);

}  // namespace engine::ads
