/*
 * Shows one game at a time on a full-screen panel and swaps it at a fixed interval. The
 * three-argument ShowFullSelfAd stores the state callback and interval, opens the panel, draws a
 * first game and starts the rotation coroutine, which keeps drawing from the same source until
 * Hide stops it. m_SelfAd1 holds the game on display, and a click on the picture uses it for the
 * download.
 */
#include "kit/selfads/FullCenterSelfAdsPanel.h"

#include "kit/selfads/PanelTools.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"

namespace QorinSDK::SelfAds {

using PanelTools::Find;

void FullCenterSelfAdsPanel::Awake() {
    // Show calls Awake directly, besides any call by the engine. Without this guard every button
    // would get a second listener and one click would count twice.
    if (awoken_)
        return;
    awoken_ = true;
    engine::Ref<FullCenterSelfAdsPanel> self(this);
    PanelTools::WireButtons(*this, [self](const std::string& name) {
        if (auto* p = self.get())
            p->BtnClick(name);
    });
    m_Img = Find<engine::Image>(*this, BtnGameImgPath);
    m_Icon = Find<engine::Image>(*this, BtnGameIconPath);
    m_Name = Find<engine::Text>(*this, BtnGameNamePath);
    if (!m_Img)
        engine::Log::Error("SelfAds: No Bg Image In FullCenterSelfAdsPanel");
    if (!m_Icon)
        engine::Log::Error("SelfAds: No Icon Image In FullCenterSelfAdsPanel");
    if (!m_Name)
        engine::Log::Error("SelfAds: No Game Name Text In FullCenterSelfAdsPanel");
}

void FullCenterSelfAdsPanel::Show() {
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    Awake();
}

void FullCenterSelfAdsPanel::Hide() {
    StopCoroutine(rotation_);
    rotation_ = {};
    gameObject().SetActive(false);
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(false);
}

void FullCenterSelfAdsPanel::ShowFullSelfAd(ActionAdState actionAdState, GetSelfAd getSelfAd,
                                            float refreshTime) {
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
    Show();
    // The coroutine draws again before its first wait, so this pick fills the panel only until the
    // coroutine first runs. The source is therefore asked more than once per show.
    m_SelfAd1 = getSelfAd ? getSelfAd() : nullptr;
    ShowFullSelfAd(m_SelfAd1);
    ShowSelfAd(getSelfAd);
    Report(Ad::AdState::OnAdDidRecordImpression);
}

void FullCenterSelfAdsPanel::ShowFullSelfAd(const SelfAdPtr& selfAd1) {
    if (m_Img)
        m_Img->sprite = selfAd1 ? selfAd1->GetSpriteImage(SelfAd::DefaultImage1) : nullptr;
    if (m_Icon)
        m_Icon->sprite = selfAd1 ? selfAd1->GetSpriteIcon() : nullptr;
    if (m_Name)
        m_Name->text(selfAd1 ? selfAd1->Name() : std::string());
}

void FullCenterSelfAdsPanel::ShowSelfAd(GetSelfAd getSelfAd) {
    // Stopping the old rotation first keeps two loops from changing the same pictures after a
    // repeated show.
    StopCoroutine(rotation_);
    rotation_ = StartCoroutine(WaitTimeShowNextSelfAd(std::move(getSelfAd)));
}

engine::Task FullCenterSelfAdsPanel::WaitTimeShowNextSelfAd(GetSelfAd getSelfAd) {
    for (;;) {
        m_SelfAd1 = getSelfAd ? getSelfAd() : nullptr;
        ShowFullSelfAd(m_SelfAd1);
        co_await engine::WaitForSecondsRealtime(waitForSecondsRealtime);
    }
}

void FullCenterSelfAdsPanel::BtnClick(const std::string& btnName) {
    if (btnName == BtnClose) {
        Hide();
        Report(Ad::AdState::OnAdClosed);
    } else if (btnName == BtnGame1) {
        Report(Ad::AdState::OnAdClick);
        // With no game on display the package name passed on is empty.
        Tools::SdkTools::Download(m_SelfAd1 ? m_SelfAd1->Pacakge() : std::string());
    }
}

}  // namespace QorinSDK::SelfAds
