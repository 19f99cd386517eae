#include "kit/selfads/MoreSelfAdsPanel.h"

#include "kit/selfads/IconAni.h"
#include "kit/selfads/PanelTools.h"
#include "kit/tools/SdkTools.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace QorinSDK::SelfAds {

using PanelTools::Find;

namespace {
// The camera tagged "MainCamera", else the first active camera.
engine::Camera* MainCamera() {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = go->GetComponent<engine::Camera>())
            return cam;
    return engine::FindObjectOfType<engine::Camera>();
}
}  // namespace

void MoreSelfAdsPanel::Awake() {
    if (awoken_)
        return;
    awoken_ = true;
    engine::Ref<MoreSelfAdsPanel> self(this);
    PanelTools::WireButtons(*this, [self](const std::string& name) {
        if (auto* p = self.get())
            p->BtnClick(name);
    });
    m_BtnSelfAd = Find<engine::Button>(*this, BtnSelfAd);
    m_BtnGame1 = Find<engine::Button>(*this, BtnGame1Path);
    m_BtnGame2 = Find<engine::Button>(*this, BtnGame2Path);
    m_BtnExit = Find<engine::Button>(*this, BtnExitPath);
    if (m_BtnSelfAd) {
        m_BtnSelfAdImage = Find<engine::Image>(*m_BtnSelfAd, "ImgIcon");
        m_BtnSelfAd->gameObject().AddComponent<IconAni>();
    } else {
        engine::Log::Error("SelfAds: No BtnSelfAd In MoreSelfAdsPanel");
    }
    if (m_BtnGame1)
        m_BtnGame1Image = Find<engine::Image>(*m_BtnGame1, "Img");
    else
        engine::Log::Error("SelfAds: No BtnGame1 In MoreSelfAdsPanel");
    if (m_BtnGame2)
        m_BtnGame2Image = Find<engine::Image>(*m_BtnGame2, "Img");
    else
        engine::Log::Error("SelfAds: No BtnGame2 In MoreSelfAdsPanel");
}

void MoreSelfAdsPanel::Show() {
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    Awake();  // wiring happens on first activation; make sure it has run
}

void MoreSelfAdsPanel::Hide() {
    StopCoroutine(rotation_);
    rotation_ = {};
    gameObject().SetActive(false);
    if (auto* parent = transform().parent())
        parent->gameObject().SetActive(false);
}

void MoreSelfAdsPanel::ShowMoreSelfAd(Ad::ActionAdState actionAdState, GetSelfAd getSelfAd,
                                      float refreshTime, bool isShowExitBrn) {
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
    Show();
    auto [a, b] = PanelTools::PickTwo(getSelfAd);
    ShowMoreSelfAd(a, b);
    ShowSelfAd(getSelfAd);
    PanelTools::SetActive(m_BtnExit, isShowExitBrn);
}

void MoreSelfAdsPanel::ShowMoreSelfAd(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2) {
    m_ImageSelfAd1 = selfAd1;
    m_ImageSelfAd2 = selfAd2;
    if (m_BtnGame1Image)
        m_BtnGame1Image->sprite =
            selfAd1 ? selfAd1->GetSpriteImage(SelfAd::DefaultImage1) : nullptr;
    if (m_BtnGame2Image)
        m_BtnGame2Image->sprite =
            selfAd2 ? selfAd2->GetSpriteImage(SelfAd::DefaultImage2) : nullptr;
}

void MoreSelfAdsPanel::ShowSelfAd(GetSelfAd getSelfAd) {
    StopCoroutine(rotation_);
    rotation_ = StartCoroutine(WaitTimeShowNextSelfAd(std::move(getSelfAd)));
}

engine::Task MoreSelfAdsPanel::WaitTimeShowNextSelfAd(GetSelfAd getSelfAd) {
    for (;;) {
        m_IconSelfAd2 = getSelfAd ? getSelfAd() : nullptr;
        if (m_BtnSelfAdImage)
            m_BtnSelfAdImage->sprite = m_IconSelfAd2 ? m_IconSelfAd2->GetSpriteIcon() : nullptr;
        co_await engine::WaitForSecondsRealtime(waitForSecondsRealtime);
    }
}

void MoreSelfAdsPanel::BtnClick(const std::string& btnName) {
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
    } else if (btnName == BtnClose) {
        Hide();
    } else if (btnName == BtnExit) {
        if (auto* cam = MainCamera())
            if (auto* listener = cam->GetComponent<engine::AudioListener>())
                listener->enabled(false);
        StartCoroutine(QuitDelay());
    }
}

engine::Task MoreSelfAdsPanel::QuitDelay() {
    co_await engine::WaitForSecondsRealtime(2);
    engine::Engine::Get().Quit();
}

}  // namespace QorinSDK::SelfAds
