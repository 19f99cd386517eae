#pragma once
// The more-games panel: two large game pictures and a rotating icon; doubles as the quit
// dialog when its exit button is shown.

#include <string>

#include "kit/selfads/TwoGamePanel.h"

namespace QorinSDK::SelfAds {

class MoreSelfAdsPanel : public TwoGamePanel {
  public:
    static constexpr const char* BtnClose = "BtnClose";
    static constexpr const char* BtnExitPath = "ImgBg/BtnExit";
    static constexpr const char* BtnExit = "BtnExit";

    void Awake() override;
    void Show();
    void Hide();
    void ShowMoreSelfAd(Ad::ActionAdState actionAdState, GetSelfAd getSelfAd, float refreshTime,
                        bool isShowExitBrn);
    void ShowMoreSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2) {
        ShowGamePictures(selfAd1, selfAd2);
    }
    void BtnClick(const std::string& btnName);
    engine::Task QuitDelay();

    engine::Button* m_BtnExit = nullptr;

  private:
    bool awoken_ = false;
};

}  // namespace QorinSDK::SelfAds
