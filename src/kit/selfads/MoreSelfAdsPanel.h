#pragma once
// The more-games panel: two large game pictures and a rotating icon; doubles as the quit
// dialog when its exit button is shown.

#include <functional>
#include <string>

#include "kit/ad/AdState.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

class MoreSelfAdsPanel : public engine::Component {
  public:
    using GetSelfAd = std::function<SelfAdPtr()>;
    static constexpr const char* BtnSelfAd = "BtnSelfAd";
    static constexpr const char* BtnGame1Path = "ImgBg/BtnGame1";
    static constexpr const char* BtnGame2Path = "ImgBg/BtnGame2";
    static constexpr const char* BtnClosePath = "BtnClose";
    static constexpr const char* BtnGame1 = "BtnGame1";
    static constexpr const char* BtnGame2 = "BtnGame2";
    static constexpr const char* BtnClose = "BtnClose";
    static constexpr const char* BtnExitPath = "ImgBg/BtnExit";
    static constexpr const char* BtnExit = "BtnExit";

    void Awake() override;
    void Show();
    void Hide();
    void ShowMoreSelfAd(Ad::ActionAdState actionAdState, GetSelfAd getSelfAd, float refreshTime,
                        bool isShowExitBrn);
    void ShowMoreSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2);
    void ShowSelfAd(GetSelfAd getSelfAd);
    engine::Task WaitTimeShowNextSelfAd(GetSelfAd getSelfAd);
    void BtnClick(const std::string& btnName);
    engine::Task QuitDelay();

    engine::Button* m_BtnSelfAd = nullptr;
    engine::Image* m_BtnSelfAdImage = nullptr;
    engine::Button* m_BtnGame1 = nullptr;
    engine::Image* m_BtnGame1Image = nullptr;
    engine::Button* m_BtnGame2 = nullptr;
    engine::Image* m_BtnGame2Image = nullptr;
    engine::Button* m_BtnExit = nullptr;
    SelfAdPtr m_ImageSelfAd1, m_ImageSelfAd2, m_IconSelfAd2;
    Ad::ActionAdState m_ActionAdState;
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
