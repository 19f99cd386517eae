/*
 * Keeps one loading overlay, built from its template on the first Show and reused by later ones.
 * Show loads the text, countdown and action into it; Update then runs the countdown and closes the
 * overlay, and ClickHide can close it sooner. Both of those closings run the stored action through
 * RunTimeOutAction, while Hide closes the overlay without running it.
 */
#include "kit/tools/SdkLoading.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace QorinSDK::Tools {

engine::Ref<SdkLoading> SdkLoading::Instance;

bool SdkLoading::Show(const std::string& timeOutTips, float timeIndex,
                      std::function<void()> timeOutAction) {
    if (!Instance) {
        auto prefab = engine::Resources::LoadPrefab(TemplatePath);
        engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
        SdkLoading* overlay = go ? go->GetComponent<SdkLoading>() : nullptr;
        if (!overlay) {
            engine::Log::Error("SdkLoading: the overlay template \"SdkLoading\" is missing");
            return false;
        }
        Instance = overlay;
        if (engine::Transform* t = go->transform().Find("ImgLoading/TxtLoading"))
            overlay->txtLoading = t->gameObject().GetComponent<engine::Text>();
        engine::DontDestroyOnLoad(go);
    }
    SdkLoading* self = Instance.get();
    self->m_TimeOutAction = std::move(timeOutAction);
    if (self->txtLoading)
        self->txtLoading->text("Loading...");
    self->m_TimeOutTips = timeOutTips;
    self->m_IsTimeOut = false;
    self->timeIndex = timeIndex;
    self->gameObject().SetActive(true);
    return true;
}

void SdkLoading::Hide() {
    if (auto* self = Instance.get())
        self->gameObject().SetActive(false);
}

void SdkLoading::Start() {
    if (engine::Transform* t = transform().Find("ImgLoading/ImgLoadBg/ImgLoad"))
        loadAni = t->gameObject().GetComponent<engine::Image>();
}

// The action is moved out before it is called, so it runs at most once, and an action that calls
// Show again can install a new one without losing it.
void SdkLoading::RunTimeOutAction() {
    auto action = std::move(m_TimeOutAction);
    m_TimeOutAction = nullptr;
    if (action)
        action();
}

void SdkLoading::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (loadAni)
        loadAni->transform().Rotate({0, 0, 1}, -180.0f * dt, engine::Space::World);
    // With timeIndex 5 the text changes just after 5 seconds and the overlay closes just after 7.
    timeIndex -= dt;
    if (timeIndex < 0 && txtLoading)
        txtLoading->text(m_TimeOutTips);
    if (timeIndex < -2) {
        m_IsTimeOut = true;
        // Hidden before the action runs; in the other order, an overlay shown again by the action
        // would be hidden at once.
        gameObject().SetActive(false);
        RunTimeOutAction();
    }
}

// Ignored while the countdown is above zero. A tap leaves m_IsTimeOut false, because only Update
// sets it.
void SdkLoading::ClickHide() {
    if (timeIndex > 0)
        return;
    gameObject().SetActive(false);
    RunTimeOutAction();
}

}  // namespace QorinSDK::Tools
