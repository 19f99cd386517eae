/*
 * Answers which identifiers, links and ad behaviour the kit uses. A selection getter asks IsTest
 * and then one member of a virtual pair, so an override also takes effect through the plain
 * getter. Most base texts are looked up in the settings on each call, which makes a settings
 * reload visible at the next call. The test flag is the one stored value, and it has to be set
 * before identifiers are handed out, since strings already returned do not change.
 */
#pragma once
// The kit's configuration. Every member is virtual so a game can override it (SDKConfigImp);
// the selection getters return the test (t_) or the production (r_) value by IsTest. Ids and
// links come from the kit settings ("kit.sdkConfig.<member>"), never from code.

#include <memory>
#include <string>

#include "kit/config/AdTypes.h"

namespace QorinSDK::Config {

class SDKConfig {
  public:
    // Virtual because the process-wide instance is an SDKConfigImp destroyed through a pointer to
    // this base; without it that deletion would be undefined.
    virtual ~SDKConfig() = default;

    // The process-wide configuration, created on first use as the game's SDKConfigImp.
    static SDKConfig& Instance();
    // The test flag falls back to false here, so the app configuration has to be applied again
    // afterwards.
    static void Reset();

    // The selection getters call this and not the field, so overriding it switches them together.
    virtual bool IsTest() const { return m_IsTest; }
    // A subclass that declares just one of the two IsTest overloads hides the other from callers
    // using the subclass type.
    virtual void IsTest(bool value) { m_IsTest = value; }

    // The two links have no t_ counterpart, so the test flag does not affect them here.
    virtual std::string Url_Privacy() const { return Base("Url_Privacy"); }
    virtual std::string ServiceLink() const { return Base("ServiceLink"); }

    // The key is spelled by hand and the compiler cannot check it: a typing slip still builds and
    // yields an empty string. This one reads "kit.sdkConfig.r_Appid".
    virtual std::string r_Appid() const { return Base("r_Appid"); }
    virtual std::string t_Appid() const { return Base("t_Appid"); }
    virtual std::string r_BannerID1() const { return Base("r_BannerID1"); }
    virtual std::string r_BannerID2() const { return Base("r_BannerID2"); }
    virtual std::string r_BannerID3() const { return Base("r_BannerID3"); }
    virtual std::string t_BannerID1() const { return Base("t_BannerID1"); }
    virtual std::string t_BannerID2() const { return Base("t_BannerID2"); }
    virtual std::string t_BannerID3() const { return Base("t_BannerID3"); }
    // Not a variant of r_BannerID2: the names differ by the suffix alone, but each has its own
    // settings key, so setting one leaves the other unchanged.
    virtual std::string r_BannerID2_1() const { return Base("r_BannerID2_1"); }
    virtual std::string r_BannerID2_2() const { return Base("r_BannerID2_2"); }
    virtual std::string r_BannerID2_3() const { return Base("r_BannerID2_3"); }
    virtual std::string t_BannerID2_1() const { return Base("t_BannerID2_1"); }
    virtual std::string t_BannerID2_2() const { return Base("t_BannerID2_2"); }
    virtual std::string t_BannerID2_3() const { return Base("t_BannerID2_3"); }
    // SDKConfigImp replaces this first production unit with a "kit.gameConfig" value, while units
    // 2 and 3 keep coming from "kit.sdkConfig".
    virtual std::string r_InterstitialAdID1() const { return Base("r_InterstitialAdID1"); }
    virtual std::string r_InterstitialAdID2() const { return Base("r_InterstitialAdID2"); }
    virtual std::string r_InterstitialAdID3() const { return Base("r_InterstitialAdID3"); }
    virtual std::string t_InterstitialAdID1() const { return Base("t_InterstitialAdID1"); }
    virtual std::string t_InterstitialAdID2() const { return Base("t_InterstitialAdID2"); }
    virtual std::string t_InterstitialAdID3() const { return Base("t_InterstitialAdID3"); }
    virtual std::string r_RewardedAdID1() const { return Base("r_RewardedAdID1"); }
    virtual std::string r_RewardedAdID2() const { return Base("r_RewardedAdID2"); }
    virtual std::string r_RewardedAdID3() const { return Base("r_RewardedAdID3"); }
    virtual std::string t_RewardedAdID1() const { return Base("t_RewardedAdID1"); }
    virtual std::string t_RewardedAdID2() const { return Base("t_RewardedAdID2"); }
    virtual std::string t_RewardedAdID3() const { return Base("t_RewardedAdID3"); }
    virtual std::string r_UnityAds_GameId() const { return Base("r_UnityAds_GameId"); }
    virtual std::string r_UnityAds_InterstitialAdID1() const {
        return Base("r_UnityAds_InterstitialAdID1");
    }
    virtual std::string r_UnityAds_RewardedAdID1() const {
        return Base("r_UnityAds_RewardedAdID1");
    }
    virtual std::string t_UnityAds_GameId() const { return Base("t_UnityAds_GameId"); }
    virtual std::string t_UnityAds_InterstitialAdID1() const {
        return Base("t_UnityAds_InterstitialAdID1");
    }
    virtual std::string t_UnityAds_RewardedAdID1() const {
        return Base("t_UnityAds_RewardedAdID1");
    }
    // The self-ad names are fixed in code and equal in both sets, so SelfAds_BannerID() gives
    // "SelfAd_Banner" with the test flag on or off. To tell test from production here, a subclass
    // has to override one side.
    virtual std::string r_SelfAds_BannerID() const { return "SelfAd_Banner"; }
    virtual std::string r_SelfAds_InterstitialAdID() const { return "SelfAd_Inters"; }
    virtual std::string r_SelfAds_RewardAdID() const { return "SelfAd_Reward"; }
    virtual std::string t_SelfAds_BannerID() const { return "SelfAd_Banner"; }
    virtual std::string t_SelfAds_InterstitialAdID() const { return "SelfAd_Inters"; }
    virtual std::string t_SelfAds_RewardAdID() const { return "SelfAd_Reward"; }
    virtual std::string r_PackageName() const { return Base("r_PackageName"); }
    virtual std::string t_PackageName() const { return Base("t_PackageName"); }

    // From here on the values are constants with no settings key behind them; a game changes one
    // by overriding it.
    virtual bool IsConfigUnityAds() const { return false; }
    // The two banners start from different defaults, true for this one and false for the _2
    // member, so copying one to the other changes behaviour.
    virtual bool IsBannerLoadedShow() const { return true; }
    virtual bool IsBannerLoadedShow_2() const { return false; }
    // By default the first banner is 320x50 at the bottom and the second 300x250 at the top. Check
    // the other position when changing one, or both may claim the same edge.
    virtual AdSize BannerSize() const { return AdSize::Banner(); }
    virtual AdSize BannerSize_2() const { return AdSize::MediumRectangle(); }
    virtual AdPosition BannerAdPosition() const { return AdPosition::Bottom; }
    virtual AdPosition BannerAdPosition_2() const { return AdPosition::Top; }
    virtual bool IsLoadBanner_AtStartGame() const { return true; }
    // Separate from the first banner's switch: SDKConfigImp turns that one off and leaves this one
    // on.
    virtual bool IsLoadBanner_AtStartGame_2() const { return true; }
    virtual bool IsLoadInterstitial_AtStartGame() const { return true; }
    virtual bool IsLoadReward_AtStartGame() const { return true; }
    // Loading after a close is decided apart from loading at the start. SDKConfigImp turns off
    // both reward switches but keeps both interstitial ones.
    virtual bool IsLoadInterstitial_AtClose() const { return true; }
    virtual bool IsLoadReward_AtClose() const { return true; }

    // Selection getters.
    std::string AppID() const { return IsTest() ? t_Appid() : r_Appid(); }
    // Not virtual, so a subclass changes the result through the pair or IsTest. With SDKConfigImp,
    // a test run gets the t_BannerID1 setting and a production run gets an empty string.
    std::string BannerID1() const { return IsTest() ? t_BannerID1() : r_BannerID1(); }
    std::string BannerID2() const { return IsTest() ? t_BannerID2() : r_BannerID2(); }
    std::string BannerID3() const { return IsTest() ? t_BannerID3() : r_BannerID3(); }
    std::string BannerID2_1() const { return IsTest() ? t_BannerID2_1() : r_BannerID2_1(); }
    std::string BannerID2_2() const { return IsTest() ? t_BannerID2_2() : r_BannerID2_2(); }
    std::string BannerID2_3() const { return IsTest() ? t_BannerID2_3() : r_BannerID2_3(); }
    std::string InterstitialAdID1() const {
        return IsTest() ? t_InterstitialAdID1() : r_InterstitialAdID1();
    }
    std::string InterstitialAdID2() const {
        return IsTest() ? t_InterstitialAdID2() : r_InterstitialAdID2();
    }
    std::string InterstitialAdID3() const {
        return IsTest() ? t_InterstitialAdID3() : r_InterstitialAdID3();
    }
    // With SDKConfigImp the two sides come from different groups: "kit.gameConfig.r_RewardedAdID1"
    // in production, "kit.sdkConfig.t_RewardedAdID1" under test.
    std::string RewardedAdID1() const { return IsTest() ? t_RewardedAdID1() : r_RewardedAdID1(); }
    std::string RewardedAdID2() const { return IsTest() ? t_RewardedAdID2() : r_RewardedAdID2(); }
    std::string RewardedAdID3() const { return IsTest() ? t_RewardedAdID3() : r_RewardedAdID3(); }
    // IsConfigUnityAds is not consulted here or in the next two getters, so an identifier may come
    // back even while that switch is false.
    std::string UnityAds_GameId() const {
        return IsTest() ? t_UnityAds_GameId() : r_UnityAds_GameId();
    }
    std::string UnityAds_InterstitialAdID1() const {
        return IsTest() ? t_UnityAds_InterstitialAdID1() : r_UnityAds_InterstitialAdID1();
    }
    std::string UnityAds_RewardedAdID1() const {
        return IsTest() ? t_UnityAds_RewardedAdID1() : r_UnityAds_RewardedAdID1();
    }
    std::string SelfAds_BannerID() const {
        return IsTest() ? t_SelfAds_BannerID() : r_SelfAds_BannerID();
    }
    std::string SelfAds_InterstitialAdID() const {
        return IsTest() ? t_SelfAds_InterstitialAdID() : r_SelfAds_InterstitialAdID();
    }
    // The pair behind this getter is spelled RewardAdID, without "ed"; an override has to use that
    // spelling to be picked up.
    std::string SelfAds_RewardedAdID() const {
        return IsTest() ? t_SelfAds_RewardAdID() : r_SelfAds_RewardAdID();
    }
    std::string PackageName() const { return IsTest() ? t_PackageName() : r_PackageName(); }

  protected:
    // The shipped base value of a member ("kit.sdkConfig.<member>"), empty when unset.
    static std::string Base(const char* member);

  private:
    // Until the app configuration is applied this is false, so anyone asking earlier receives
    // production identifiers.
    bool m_IsTest = false;
};

}  // namespace QorinSDK::Config
