#pragma once
// The full-screen two-game panel: the kit's own interstitial and, with a 15, 20 or 30 s
// countdown and a leave-early confirmation, its own rewarded ad.

#include <functional>
#include <string>

#include "kit/selfads/TwoGamePanel.h"

namespace QorinSDK::SelfAds {

class FullSelfAdsPanel : public TwoGamePanel {
  public:
    static constexpr const char* BtnCountDown = "BtnCountDown";

    // The rewarded countdown for a draw r of 0..99.
    static float RewardCountDownFor(int r) { return r <= 14 ? 15.0f : (r <= 29 ? 20.0f : 30.0f); }

    void Awake() override;
    void Update() override { CountDown(); }
    void Show(bool isReward);
    void Hide();
    void ShowFullSelfAd(ActionAdState actionAdState, GetSelfAd getSelfAd, float refreshTime);
    void ShowRewardSelfAd(ActionAdState actionAdState, std::function<void()> reward,
                          GetSelfAd getSelfAd, float refreshTime);
    void ShowFullSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2) {
        ShowGamePictures(selfAd1, selfAd2);
    }
    void BtnClick(const std::string& btnName) { OpenClickedGame(btnName); }
    void CountDown();

    engine::Image* m_ImgCountDownBg = nullptr;
    engine::Image* m_ImgCountDown = nullptr;
    engine::Text* m_TxtCountDown = nullptr;
    engine::Image* m_CloseDisable = nullptr;
    engine::GameObject* m_ImgConfirmWindow = nullptr;
    engine::Button* m_BtnResume = nullptr;
    engine::Button* m_BtnClose = nullptr;
    engine::Button* m_BtnClose2 = nullptr;
    float m_MaxCountDown = 5;
    float m_countDown = 5;
    std::function<void()> m_Reward;
    float preTimeScale = 1;

  private:
    bool ConfirmVisible() const;
    bool awoken_ = false;
    // The game's time scale is held at 0 (and saved in preTimeScale) from a rewarded show to
    // the next Hide, whatever is shown in between: a plain show over a rewarded one clears the
    // reward but must not lose the time scale, and a second rewarded show must not save 0.
    bool timeScaleHeld_ = false;
};

}  // namespace QorinSDK::SelfAds
