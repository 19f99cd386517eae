/*
 * Runs the two-game full-screen ad in a plain and a rewarded form. Both forms store the callback
 * and interval, call Show to reset the countdown, fill the two slots, start the rotation and
 * report an impression. Update then drives CountDown, and the close button decides by the time
 * left whether to ask for confirmation or to close. Hide is the common way out: it restores the
 * game's time scale, grants a reward that has been earned, stops the rotation and hides the panel.
 */
#include "kit/selfads/FullSelfAdsPanel.h"

#include "kit/selfads/PanelTools.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace QorinSDK::SelfAds {

using PanelTools::Find;

void FullSelfAdsPanel::Awake() {
    if (awoken_)
        return;
    awoken_ = true;
    engine::Ref<FullSelfAdsPanel> self(this);
    PanelTools::WireButtons(*this, [self](const std::string& name) {
        if (auto* p = self.get())
            p->BtnClick(name);
    });
    FindGameButtons("FullSelfAdsPanel");
    m_ImgCountDownBg = Find<engine::Image>(*this, "ImgCountDown");
    m_ImgCountDown = Find<engine::Image>(*this, "ImgCountDown/ImgCountDownBg/ImgCountDown");
    m_TxtCountDown = Find<engine::Text>(*this, "ImgCountDown/TxtCountDown");
    m_CloseDisable = Find<engine::Image>(*this, "CloseDisable");
    m_ImgConfirmWindow = PanelTools::FindObject(*this, "ImgConfirmWindow");
    m_BtnResume = Find<engine::Button>(*this, "ImgConfirmWindow/ImgBg/BtnResume");
    m_BtnClose = Find<engine::Button>(*this, "ImgConfirmWindow/ImgBg/BtnClose");
    m_BtnClose2 = Find<engine::Button>(*this, BtnClosePath);
    // Resuming only hides the window; CountDown stands still while it is visible and then goes on
    // from the same value.
    if (m_BtnResume)
        m_BtnResume->onClick.AddListener([self] {
            if (auto* p = self.get(); p && p->m_ImgConfirmWindow)
                p->m_ImgConfirmWindow->SetActive(false);
        });
    if (m_BtnClose)
        m_BtnClose->onClick.AddListener([self] {
            // Leaving early goes through the same Hide, which grants nothing while time is left.
            if (auto* p = self.get()) {
                p->Hide();
                p->Report(Ad::AdState::OnAdClosed);
            }
        });
    if (m_BtnClose2)
        m_BtnClose2->onClick.AddListener([self] {
            auto* p = self.get();
            if (!p)
                return;
            // A rewarded ad with 12 s left opens the confirmation; at 0 or below, or with no
            // reward set, the panel closes at once.
            if (p->m_Reward && p->m_countDown > 0) {
                if (p->m_ImgConfirmWindow)
                    p->m_ImgConfirmWindow->SetActive(true);
            } else {
                p->Hide();
                p->Report(Ad::AdState::OnAdClosed);
            }
        });
}

bool FullSelfAdsPanel::ConfirmVisible() const {
    return m_ImgConfirmWindow && m_ImgConfirmWindow->activeSelf();
}

void FullSelfAdsPanel::Show(bool isReward) {
    SetShown(true);
    Awake();
    PanelTools::SetActive(m_CloseDisable, true);
    PanelTools::SetActive(m_ImgCountDownBg, true);
    if (m_ImgConfirmWindow)
        m_ImgConfirmWindow->SetActive(false);
    // A draw of 14 gives 15 s, 29 gives 20 s and 30 gives 30 s; a plain show takes 5 s.
    const float length = isReward ? RewardCountDownFor(engine::Random::Range(0, 100)) : 5.0f;
    m_MaxCountDown = length;
    m_countDown = length;
}

void FullSelfAdsPanel::Hide() {
    // Restored before the reward runs, so the reward callback already sees the game's own time
    // scale.
    if (timeScaleHeld_) {
        engine::Time::timeScale(preTimeScale);
        timeScaleHeld_ = false;
    }
    if (m_countDown <= 0) {
        if (m_Reward)
            m_Reward();
        Report(Ad::AdState::OnAdReward);
    }
    // The reward is granted once: a second close (or a later plain show) finds none.
    m_Reward = nullptr;
    StopRotation();
    SetShown(false);
}

void FullSelfAdsPanel::ShowFullSelfAd(ActionAdState actionAdState, GetSelfAd getSelfAd,
                                      float refreshTime) {
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
    // Cleared so that a reward left from a rewarded show still open is not granted by this plain
    // one.
    m_Reward = nullptr;
    Show(false);
    auto [a, b] = PanelTools::PickTwo(getSelfAd);
    ShowFullSelfAd(a, b);
    ShowSelfAd(getSelfAd);
    Report(Ad::AdState::OnAdDidRecordImpression);
}

void FullSelfAdsPanel::ShowRewardSelfAd(ActionAdState actionAdState, std::function<void()> reward,
                                        GetSelfAd getSelfAd, float refreshTime) {
    if (!timeScaleHeld_) {
        preTimeScale = engine::Time::timeScale();
        timeScaleHeld_ = true;
    }
    engine::Time::timeScale(0);
    m_Reward = std::move(reward);
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
    Show(true);
    auto [a, b] = PanelTools::PickTwo(getSelfAd);
    ShowFullSelfAd(a, b);
    ShowSelfAd(getSelfAd);
    Report(Ad::AdState::OnAdDidRecordImpression);
}

void FullSelfAdsPanel::CountDown() {
    if (ConfirmVisible())
        return;
    // Unscaled time is needed because a rewarded show holds the time scale at 0, where scaled time
    // would not advance.
    m_countDown -= engine::Time::unscaledDeltaTime();
    if (m_ImgCountDown)
        m_ImgCountDown->fillAmount = m_MaxCountDown > 0 ? m_countDown / m_MaxCountDown : 0;
    // The cast drops the fraction: 4.9 s left reads "4".
    if (m_TxtCountDown)
        m_TxtCountDown->text(std::to_string(static_cast<int>(m_countDown)));
    // Keeps m_CloseDisable on for about the first 0.1 s, for example until a 30 s countdown falls
    // to 29.9.
    PanelTools::SetActive(m_CloseDisable, m_MaxCountDown - m_countDown < 0.1f);
    // The value goes on falling below zero, but the text and the fill image are children of this
    // object and disappear with it.
    if (m_countDown <= 0)
        PanelTools::SetActive(m_ImgCountDownBg, false);
}

}  // namespace QorinSDK::SelfAds
