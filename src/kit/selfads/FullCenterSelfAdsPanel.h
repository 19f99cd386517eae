/*
 * Declares the panel's child paths, its widgets and the state shared by showing, rotation and
 * clicks. The widget pointers stay null until Awake looks them up, and remain null for a child
 * that isn't found, so each use tests them.
 */
#pragma once
// The centred full-screen panel with one game: large picture, icon and name.

#include <functional>
#include <string>

#include "kit/ad/AdState.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

class FullCenterSelfAdsPanel : public engine::Component {
  public:
    using ActionAdState = Ad::ActionAdState;
    using GetSelfAd = std::function<SelfAdPtr()>;
    static constexpr const char* BtnGameImgPath = "BtnGame1/Img";
    static constexpr const char* BtnGameIconPath = "BtnGame1/ImgIcon";
    static constexpr const char* BtnGameNamePath = "BtnGame1/TxtName";
    static constexpr const char* BtnClosePath = "BtnGame1/BtnClose";
    // BtnGame1 and BtnClose are compared with the clicked object's own name, not its path: the
    // close button lies below BtnGame1 but reports just "BtnClose".
    static constexpr const char* BtnGame1 = "BtnGame1";
    static constexpr const char* BtnClose = "BtnClose";

    void Awake() override;
    void Show();
    void Hide();
    void ShowFullSelfAd(ActionAdState actionAdState, GetSelfAd getSelfAd, float refreshTime);
    void ShowFullSelfAd(const SelfAdPtr& selfAd1);
    void ShowSelfAd(GetSelfAd getSelfAd);
    engine::Task WaitTimeShowNextSelfAd(GetSelfAd getSelfAd);
    void BtnClick(const std::string& btnName);

    engine::Image* m_Img = nullptr;
    engine::Image* m_Icon = nullptr;
    engine::Text* m_Name = nullptr;
    ActionAdState m_ActionAdState;
    SelfAdPtr m_SelfAd1;
    // Seconds between games; the rotation reads it afresh before each wait.
    float waitForSecondsRealtime = 10;

  private:
    void Report(Ad::AdState s) {
        if (m_ActionAdState)
            m_ActionAdState(s);
    }
    engine::TaskHandle rotation_;
    bool awoken_ = false;
};

}  // namespace QorinSDK::SelfAds
