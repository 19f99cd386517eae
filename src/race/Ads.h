#pragma once
// The game's front to the advertising kit: starts the kit when the first scene holding it
// starts, and wraps the kit's rewarded, interstitial and banner calls with the game's fixed
// arguments.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Ads : public engine::Component {
  public:
    static engine::Ref<Ads> ads;
    static bool bFirst;
    static bool HasPlayedGame;
    static bool LoadingAdsShowed;

    void Start() override;
    // Debug keys (kit.debugKeys in the kit settings, "8", "9" and "0" by default) open the
    // more-games, full-screen and centred cross-promotion panels; "7" shows or hides the
    // banner. They work only with --debug or kit.debugKeys.enabled (see
    // QorinSDK::Config::DebugKeysEnabled).
    void Update() override;
    void ShowReward();
    void showAdMobInterstitial(std::function<void()> action);
    void displayAdmob();
    void hideAdmob();

  private:
    std::function<void()> rewardAction_;
    bool bannerShown_ = false;
};
