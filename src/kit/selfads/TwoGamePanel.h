#pragma once
// What the two cross-promotion panels with two large game pictures and a rotating icon share
// (the full-screen panel and the more-games panel): their buttons and pictures, the games
// shown, the icon's rotation and the clicks that open a game's store page.

#include <functional>
#include <string>

#include "kit/ad/AdState.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

class TwoGamePanel : public engine::Component {
  public:
    using ActionAdState = Ad::ActionAdState;
    using GetSelfAd = std::function<SelfAdPtr()>;
    static constexpr const char* BtnSelfAd = "BtnSelfAd";
    static constexpr const char* BtnGame1Path = "ImgBg/BtnGame1";
    static constexpr const char* BtnGame2Path = "ImgBg/BtnGame2";
    static constexpr const char* BtnClosePath = "BtnClose";
    static constexpr const char* BtnGame1 = "BtnGame1";
    static constexpr const char* BtnGame2 = "BtnGame2";

    // Restarts the icon's rotation: a game from `getSelfAd` now and every
    // waitForSecondsRealtime seconds of real time after.
    void ShowSelfAd(GetSelfAd getSelfAd);
    engine::Task WaitTimeShowNextSelfAd(GetSelfAd getSelfAd);

    engine::Button* m_BtnSelfAd = nullptr;
    engine::Image* m_BtnSelfAdImage = nullptr;
    engine::Button* m_BtnGame1 = nullptr;
    engine::Image* m_BtnGame1Image = nullptr;
    engine::Button* m_BtnGame2 = nullptr;
    engine::Image* m_BtnGame2Image = nullptr;
    SelfAdPtr m_ImageSelfAd1, m_ImageSelfAd2, m_IconSelfAd2;
    ActionAdState m_ActionAdState;
    float waitForSecondsRealtime = 10;

  protected:
    // Finds the icon and game buttons and their pictures; a missing one is logged in the
    // panel's name.
    void FindGameButtons(const char* panelName);
    // The two large pictures.
    void ShowGamePictures(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2);
    // A click on the icon or a game picture opens that game's store page; true when the
    // click was one of them.
    bool OpenClickedGame(const std::string& btnName);
    // Shows or hides the panel with its parent (the panel's dimmed backdrop).
    void SetShown(bool shown);
    void StopRotation();
    void Report(Ad::AdState s) {
        if (m_ActionAdState)
            m_ActionAdState(s);
    }

  private:
    engine::TaskHandle rotation_;
};

}  // namespace QorinSDK::SelfAds
