#include "kit/selfads/FullSelfAdsPanel.h"

#include "kit/selfads/IconAni.h"
#include "kit/selfads/PanelTools.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"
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
    m_BtnSelfAd = Find<engine::Button>(*this, BtnSelfAd);
    m_BtnGame1 = Find<engine::Button>(*this, BtnGame1Path);
    m_BtnGame2 = Find<engine::Button>(*this, BtnGame2Path);
    m_ImgCountDownBg = Find<engine::Image>(*this, "ImgCountDown");
    m_ImgCountDown = Find<engine::Image>(*this, "ImgCountDown/ImgCountDownBg/ImgCountDown");
    m_TxtCountDown = Find<engine::Text>(*this, "ImgCountDown/TxtCountDown");
    m_CloseDisable = Find<engine::Image>(*this, "CloseDisable");
    m_ImgConfirmWindow = PanelTools::FindObject(*this, "ImgConfirmWindow");
    m_BtnResume = Find<engine::Button>(*this, "ImgConfirmWindow/ImgBg/BtnResume");
    m_BtnClose = Find<engine::Button>(*this, "ImgConfirmWindow/ImgBg/BtnClose");
    m_BtnClose2 = Find<engine::Button>(*this, BtnClosePath);
    if (m_BtnSelfAd) {
        m_BtnSelfAdImage = Find<engine::Image>(*m_BtnSelfAd, "ImgIcon");
        m_BtnSelfAd->gameObject().AddComponent<IconAni>();
    } else {
        engine::Log::Error("SelfAds: No BtnSelfAd In FullSelfAdsPanel");
    }
    if (m_BtnGame1)
        m_BtnGame1Image = Find<engine::Image>(*m_BtnGame1, "Img");
    else
        engine::Log::Error("SelfAds: No BtnGame1 In FullSelfAdsPanel");
    if (m_BtnGame2)
        m_BtnGame2Image = Find<engine::Image>(*m_BtnGame2, "Img");
    else
        engine::Log::Error("SelfAds: No BtnGame2 In FullSelfAdsPanel");
    if (m_BtnResume)
        m_BtnResume->onClick.AddListener([self] {
            if (auto* p = self.get(); p && p->m_ImgConfirmWindow)
                p->m_ImgConfirmWindow->SetActive(false);
        });
    if (m_BtnClose)
        m_BtnClose->onClick.AddListener([self] {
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
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    Awake();
    PanelTools::SetActive(m_CloseDisable, true);
    PanelTools::SetActive(m_ImgCountDownBg, true);
    if (m_ImgConfirmWindow)
        m_ImgConfirmWindow->SetActive(false);
    const float length = isReward ? RewardCountDownFor(engine::Random::Range(0, 100)) : 5.0f;
    m_MaxCountDown = length;
    m_countDown = length;
}

void FullSelfAdsPanel::Hide() {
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
    StopCoroutine(rotation_);
    rotation_ = {};
    gameObject().SetActive(false);
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(false);
}

void FullSelfAdsPanel::ShowFullSelfAd(ActionAdState actionAdState, GetSelfAd getSelfAd,
                                      float refreshTime) {
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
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

void FullSelfAdsPanel::ShowFullSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2) {
    m_ImageSelfAd1 = selfAd1;
    m_ImageSelfAd2 = selfAd2;
    if (m_BtnGame1Image)
        m_BtnGame1Image->sprite =
            selfAd1 ? selfAd1->GetSpriteImage(SelfAd::DefaultImage1) : nullptr;
    if (m_BtnGame2Image)
        m_BtnGame2Image->sprite =
            selfAd2 ? selfAd2->GetSpriteImage(SelfAd::DefaultImage2) : nullptr;
}

void FullSelfAdsPanel::ShowSelfAd(GetSelfAd getSelfAd) {
    StopCoroutine(rotation_);
    rotation_ = StartCoroutine(WaitTimeShowNextSelfAd(std::move(getSelfAd)));
}

engine::Task FullSelfAdsPanel::WaitTimeShowNextSelfAd(GetSelfAd getSelfAd) {
    for (;;) {
        m_IconSelfAd2 = getSelfAd ? getSelfAd() : nullptr;
        if (m_BtnSelfAdImage)
            m_BtnSelfAdImage->sprite = m_IconSelfAd2 ? m_IconSelfAd2->GetSpriteIcon() : nullptr;
        co_await engine::WaitForSecondsRealtime(waitForSecondsRealtime);
    }
}

void FullSelfAdsPanel::CountDown() {
    if (ConfirmVisible())
        return;
    m_countDown -= engine::Time::unscaledDeltaTime();
    if (m_ImgCountDown)
        m_ImgCountDown->fillAmount = m_MaxCountDown > 0 ? m_countDown / m_MaxCountDown : 0;
    if (m_TxtCountDown)
        m_TxtCountDown->text(std::to_string(static_cast<int>(m_countDown)));
    PanelTools::SetActive(m_CloseDisable, m_MaxCountDown - m_countDown < 0.1f);
    if (m_countDown <= 0)
        PanelTools::SetActive(m_ImgCountDownBg, false);
}

void FullSelfAdsPanel::BtnClick(const std::string& btnName) {
    auto open = [](const SelfAdPtr& ad) {
        Tools::SdkTools::Download(ad ? ad->Pacakge() : std::string());
    };
    if (btnName == BtnSelfAd) {
        Report(Ad::AdState::OnAdClick);
        open(m_IconSelfAd2);
    } else if (btnName == BtnGame1) {
        Report(Ad::AdState::OnAdClick);
        open(m_ImageSelfAd1);
    } else if (btnName == BtnGame2) {
        Report(Ad::AdState::OnAdClick);
        open(m_ImageSelfAd2);
    }
}

}  // namespace QorinSDK::SelfAds
