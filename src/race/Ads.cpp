/*
 * Connects a scene object to the advertising kit. Starting the component publishes it as the
 * shared reference through which other code asks for adverts, then hands the kit its two
 * implementation objects. The remaining calls pass fixed arguments to the kit's managers, and the
 * per-frame update maps debug keys to the banner and cross-promotion calls.
 */
#include "race/Ads.h"

#include <memory>

#include "kit/config/KitSettings.h"
#include "kit/config/SDKConfigImp.h"
#include "kit/config/SDKImp.h"
#include "kit/config/SDKMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/ui/Input.h"
#include "race/GameInterface.h"

engine::Ref<Ads> Ads::ads;
bool Ads::bFirst = true;
bool Ads::HasPlayedGame = false;
bool Ads::LoadingAdsShowed = false;

void Ads::Start() {
    ads = this;
    // The kit ignores every start after the first one in the process.
    QorinSDK::SDKMgr::Instance().InitSDK(std::make_shared<SDKImp>(),
                                         std::make_shared<SDKConfigImp>());
}

void Ads::Update() {
    using QorinSDK::Config::KitString;
    // This test comes before the static lookups, so the key names are read on the first frame with
    // debug keys enabled and stay fixed after that.
    if (!QorinSDK::Config::DebugKeysEnabled())
        return;
    // Names looked up once: this runs every frame.
    static const engine::KeyCode more =
        engine::Input::KeyFromName(KitString("kit.debugKeys.moreGames", "8"));
    static const engine::KeyCode full =
        engine::Input::KeyFromName(KitString("kit.debugKeys.fullScreen", "9"));
    static const engine::KeyCode centred =
        engine::Input::KeyFromName(KitString("kit.debugKeys.centred", "0"));
    static const engine::KeyCode banner =
        engine::Input::KeyFromName(KitString("kit.debugKeys.banner", "7"));
    if (engine::Input::GetKeyDown(banner)) {
        // The flag follows this key only. Calling displayAdmob or hideAdmob from elsewhere does
        // not change it.
        bannerShown_ = !bannerShown_;
        if (bannerShown_)
            displayAdmob();
        else
            hideAdmob();
        // The banner key wins the frame: the other debug keys are not looked at when it was
        // pressed.
        return;
    }
    if (engine::Input::GetKeyDown(more))
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowMoreSelfAd(false, 10);
    else if (engine::Input::GetKeyDown(full))
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowFullSelfAds({}, 10);
    else if (engine::Input::GetKeyDown(centred))
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowFullCenterSelfAds({}, 10);
}

void Ads::ShowReward() {
    // The callback is built on the first request and reused. It looks up gameInterface when it
    // runs, not when the advert is requested, so the coins go to whichever interface is installed
    // at that moment.
    if (!rewardAction_)
        rewardAction_ = [] {
            if (GameInterface::gameInterface)
                GameInterface::gameInterface->AddCoins(5000);
        };
    QorinSDK::SDKMgr::Instance().ShowReward(rewardAction_, "", {}, "Network Error");
}

void Ads::showAdMobInterstitial(std::function<void()> action) {
    QorinSDK::SDKMgr::Instance().ShowInterstitial("", std::move(action), true, 5);
}

void Ads::displayAdmob() {
    QorinSDK::SDKMgr::Instance().ShowBanner("");
}

void Ads::hideAdmob() {
    QorinSDK::SDKMgr::Instance().HideBanner();
}
