#pragma once
// The full-screen two-game panel: the kit's own interstitial and, with a 15, 20 or 30 s
// countdown and a leave-early confirmation, its own rewarded ad.

#include <functional>
#include <string>

#include "kit/ad/AdState.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

class FullSelfAdsPanel : public engine::Component {
  public:
    using ActionAdState = Ad::ActionAdState;
    using GetSelfAd = std::function<SelfAdPtr()>;
    static constexpr const char* BtnSelfAd = "BtnSelfAd";
    static constexpr const char* BtnGame1Path = "ImgBg/BtnGame1";
    static constexpr const char* BtnGame2Path = "ImgBg/BtnGame2";
    static constexpr const char* BtnClosePath = "BtnClose";
    static constexpr const char* BtnGame1 = "BtnGame1";
    static constexpr const char* BtnGame2 = "BtnGame2";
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
    void ShowFullSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2);
    void ShowSelfAd(GetSelfAd getSelfAd);
    engine::Task WaitTimeShowNextSelfAd(GetSelfAd getSelfAd);
    void BtnClick(const std::string& btnName);
    void CountDown();

    engine::Button* m_BtnSelfAd = nullptr;
    engine::Image* m_BtnSelfAdImage = nullptr;
    engine::Button* m_BtnGame1 = nullptr;
    engine::Image* m_BtnGame1Image = nullptr;
    engine::Button* m_BtnGame2 = nullptr;
    engine::Image* m_BtnGame2Image = nullptr;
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
    ActionAdState m_ActionAdState;
    SelfAdPtr m_ImageSelfAd1, m_ImageSelfAd2, m_IconSelfAd2;
    float preTimeScale = 1;
    float waitForSecondsRealtime = 10;

  private:
    void Report(Ad::AdState s) {
        if (m_ActionAdState)
            m_ActionAdState(s);
    }
    bool ConfirmVisible() const;
    engine::TaskHandle rotation_;
    bool awoken_ = false;
    // The game's time scale is held at 0 (and saved in preTimeScale) from a rewarded show to
    // the next Hide, whatever is shown in between: a plain show over a rewarded one clears the
    // reward but must not lose the time scale, and a second rewarded show must not save 0.
    bool timeScaleHeld_ = false;
};

}  // namespace QorinSDK::SelfAds
