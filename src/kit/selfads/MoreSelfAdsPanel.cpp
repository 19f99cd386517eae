/*
 * Shows two rotating game picks with a close button and, on request, an exit button that ends the
 * application. ShowMoreSelfAd opens the panel, fills both slots, starts the rotation and sets the
 * exit button's visibility. Clicks arrive by button name in BtnClick, which offers them to the
 * game slots first and then handles close and exit itself.
 */
#include "kit/selfads/MoreSelfAdsPanel.h"

#include "kit/selfads/PanelTools.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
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
    FindGameButtons("MoreSelfAdsPanel");
    m_BtnExit = Find<engine::Button>(*this, BtnExitPath);
}

void MoreSelfAdsPanel::Show() {
    SetShown(true);
    Awake();  // wiring happens on first activation; make sure it has run
}

void MoreSelfAdsPanel::Hide() {
    StopRotation();
    SetShown(false);
}

void MoreSelfAdsPanel::ShowMoreSelfAd(Ad::ActionAdState actionAdState, GetSelfAd getSelfAd,
                                      float refreshTime, bool isShowExitBrn) {
    m_ActionAdState = std::move(actionAdState);
    waitForSecondsRealtime = refreshTime;
    Show();
    auto [a, b] = PanelTools::PickTwo(getSelfAd);
    ShowMoreSelfAd(a, b);
    ShowSelfAd(getSelfAd);
    // Set on every show, since the same panel may have been opened in the other form before.
    PanelTools::SetActive(m_BtnExit, isShowExitBrn);
}

void MoreSelfAdsPanel::BtnClick(const std::string& btnName) {
    if (OpenClickedGame(btnName))
        return;
    if (btnName == BtnClose) {
        Hide();
    } else if (btnName == BtnExit) {
        // Turning off the camera's listener mutes the game during the delay before it quits.
        if (auto* cam = MainCamera())
            if (auto* listener = cam->GetComponent<engine::AudioListener>())
                listener->enabled(false);
        StartCoroutine(QuitDelay());
    }
}

engine::Task MoreSelfAdsPanel::QuitDelay() {
    // Waits in real time, so the quit also comes while the game's time scale is 0.
    co_await engine::WaitForSecondsRealtime(2);
    engine::Engine::Get().Quit();
}

}  // namespace QorinSDK::SelfAds
