/*
 * Runs the pause panel and applies the settings that can be changed from it. ShowPanel sets both
 * game states, stops time, applies the saved control scheme, fills the texts and drop-downs, and
 * then disables the audio sources; ResumeGame undoes the panel, sound and time parts. Restart and
 * quit enable the sources again and go through LoadScene, where only the way to the menu passes
 * the loading cover, an interstitial and a delay. Settings live in SetManager, and each label is
 * written from the value read back there.
 */
#include "screens/PauseViewPresenter.h"

#include "kit/config/SDKMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Time.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "race/InputSystem.h"
#include "race/LineCarControl.h"
#include "race/SoundManager.h"
#include "savedstate/SetManager.h"
#include "screens/ControlsViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/LoadingView.h"
#include "screens/OverViewPresenter.h"

namespace {
void Click() {
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio("click");
}
void SetText(engine::Text* t, std::string v) {
    if (t)
        t->text(std::move(v));
}
void SetActive(engine::Image* img, bool on) {
    if (img)
        img->gameObject().SetActive(on);
}
// Null when there is no race manager or it has no car, so each caller tests the result.
LineCarControl* Car() {
    return GameMgr::Instance ? GameMgr::Instance->lineCarControl.get() : nullptr;
}
}  // namespace

void PauseViewPresenter::Awake() {
    PanelBase::Awake();
    RegisterDropdown(dropCamera, [this](int i) { DropCameraChange(i); });
    RegisterDropdown(dropControl, [this](int i) { DropControlChange(i); });
    RegisterBtn(btnResume, RegisterNull([this] { ResumeGame(); }));
    RegisterBtn(btnQuit, RegisterNull([this] { OnBtnQuitClick(); }));
    RegisterBtn(btnShowSet, RegisterNull([this] { OnBtnShowSetClick(); }));
    RegisterBtn(btnRestart, RegisterNull([this] { OnBtnRestartClick(); }));
    RegisterBtn(btnMirrors, RegisterNull([this] { OnBtnMirrorsClick(); }));
    RegisterBtn(btnSound, RegisterNull([this] { OnBtnSoundClick(); }));
    RegisterBtn(btnCloseSet, RegisterNull([this] { OnBtnCloseSetClick(); }));
    RegisterBtn(btnControls, RegisterNull([this] {
                    if (controlsPage)
                        controlsPage->ShowPanel();
                }));
    // The best score of the current map's mode, by the game-over screen's rule.
    auto best = [] {
        // The score is looked up at the click, not in Awake, so it is current and the game-over
        // screen may be created later than this one. Without that screen the result is -1.
        return OverViewPresenter::Instance ? OverViewPresenter::Instance->Score() : -1;
    };
    RegisterBtn(btnRank,
                RegisterNull([best] { GameManager::ShowLeaderboardsRequested(best(), 1); }));
    RegisterBtn(btnLevel, RegisterNull([best] { GameManager::ShowAchievementsRequested(best()); }));
}

void PauseViewPresenter::ShowPanel() {
    Show();
    if (GameMgr::Instance)
        GameMgr::Instance->GameState = GameState::PAUSE;
    GameManager::SetGameState(GameStateWLT::PAUSE);
    engine::Time::timeScale(0.0f);
    // Applying the saved scheme on every pause brings the car flag and the input controller back
    // in line with the setting.
    SetDefController();
    SetMirrorsAndSound();
    // The controls page may still be up from an earlier visit, so each pause starts with it
    // closed.
    if (controlsPage)
        controlsPage->Hide();
    if (GameMgr* m = GameMgr::Instance)
        UpdatePauseInfo(m->score, m->distance, m->miss, m->highSpeedAll);
    if (SetManager* set = SetManager::Instance) {
        if (dropCamera)
            dropCamera->value(set->CameraType());
        if (dropControl)
            dropControl->value(set->ControlType());
    }
    // The search is made anew on each pause because sources can come and go during a race.
    audios = engine::FindObjectsOfType<engine::AudioSource>();
    for (engine::AudioSource* s : audios)
        s->enabled(false);
    if (!bShowedSelfAdIcon) {
        bShowedSelfAdIcon = true;
        // The banner hangs under the panel's Ads child; the parent is null when the panel has no
        // root object.
        engine::Transform* parent = UIGameObject ? UIGameObject->transform().Find("Ads") : nullptr;
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowSelfAdBanner(
            {}, parent, QorinSDK::SelfAds::SdkSelfAds::BannerPosition::TOP,
            QorinSDK::SelfAds::SdkSelfAds::BannerSize::MediumRectangle, {0.5f, 0.5f, 0.5f}, 10);
    }
}

void PauseViewPresenter::HidePanel() {
    Hide();
    for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>()) {
        s->enabled(true);
        // Looping sounds are started again once their source is enabled, which has to come first.
        // One-shot sounds are left alone, so an old effect does not replay on resume.
        if (s->loop())
            s->Play();
    }
    audios.clear();
}

void PauseViewPresenter::ResumeGame() {
    HidePanel();
    if (auto* hud = GameViewPresenter::Instance.get())
        hud->ShowPanel();
    // Time starts again last, once the panel is down and the HUD is back.
    engine::Time::timeScale(1.0f);
}

void PauseViewPresenter::EnableAllSources() {
    // Unlike HidePanel this starts no loops, as the callers go on to load a scene.
    for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>())
        s->enabled(true);
}

void PauseViewPresenter::OnBtnRestartClick() {
    Click();
    EnableAllSources();
    LoadScene(false);
}

void PauseViewPresenter::OnBtnQuitClick() {
    EnableAllSources();
    LoadScene(true);
}

void PauseViewPresenter::LoadScene(bool toMenu) {
    if (!toMenu) {
        // Restart loads the active scene by name, so it works for whichever map is being driven.
        engine::Engine::Get().LoadScene(engine::Engine::Get().activeScene().name);
        return;
    }
    // The cover goes up before the interstitial is requested, so it is already there when the
    // callback starts the delay.
    if (LoadingView::Instance)
        LoadingView::Instance->Show();
    engine::Ref<PauseViewPresenter> self(this);
    QorinSDK::SDKMgr::Instance().ShowInterstitial(
        "",
        [self] {
            // The coroutine belongs to this screen, so it is started only if the screen still
            // exists when the callback comes.
            if (self)
                self->StartCoroutine(self->LeaveToMenu());
        },
        true, 5);
}

engine::Task PauseViewPresenter::LeaveToMenu() {
    // ShowPanel left the time scale at 0, and a wait in scaled time would never end.
    co_await engine::WaitForSecondsRealtime(1.5f);
    engine::Engine::Get().LoadScene(GameMgr::Instance ? GameMgr::Instance->garageName : "Garage");
}

void PauseViewPresenter::OnBtnShowSetClick() {
    Click();
    SetActive(imgSet, true);
    SetActive(imgPause, false);
}

void PauseViewPresenter::OnBtnCloseSetClick() {
    Click();
    SetActive(imgSet, false);
    SetActive(imgPause, true);
}

void PauseViewPresenter::OnBtnSoundClick() {
    SetManager* set = SetManager::Instance;
    if (!set)
        return;
    set->SoundMute(!set->SoundMute());
    // The stored value is mute while the label speaks of sound, so the words are reversed: muted
    // true reads Off.
    SetText(txtSound, set->SoundMute() ? "Off" : "On");
}

void PauseViewPresenter::OnBtnMirrorsClick() {
    Click();
    SetManager* set = SetManager::Instance;
    if (!set)
        return;
    set->UseMirrors(!set->UseMirrors());
    SetText(txtMirrors, set->UseMirrors() ? "On" : "Off");
    // By now UseMirrors holds the flipped value, so this call passes on the new choice, not the
    // old one.
    set->SetUseMirrors(set->UseMirrors());
}

void PauseViewPresenter::SetMirrorsAndSound() {
    SetManager* set = SetManager::Instance;
    if (!set)
        return;
    SetText(txtMirrors, set->UseMirrors() ? "On" : "Off");
    SetText(txtSound, set->SoundMute() ? "Off" : "On");
}

void PauseViewPresenter::UpdatePauseInfo(int score, float dis, int miss, float high) {
    SetText(txtScore, engine::Format::Int(score));
    // The units are joined on after formatting, so 3.46 reads 3.5KM.
    SetText(txtDistance, engine::Format::Custom(dis, "0.0") + "KM");
    SetText(txtMiss, engine::Format::Int(miss));
    SetText(txtHightSpeed, engine::Format::Custom(high, "0.0") + "SEC");
}

void PauseViewPresenter::DropControlChange(int i) {
    // The choice must be stored first, because SetDefController takes no argument and reads it
    // back. Without a SetManager it reads 0, the tilt scheme, whatever was picked.
    if (SetManager::Instance)
        SetManager::Instance->ControlType(i);
    SetDefController();
}

void PauseViewPresenter::DropCameraChange(int i) {
    if (SetManager::Instance)
        SetManager::Instance->CameraType(i);
    if (GameMgr* m = GameMgr::Instance) {
        // Only indexes 0 to 3 move the camera; any other value is still stored as the setting and
        // as the current index.
        if (i >= 0 && i <= 3)
            m->SetCameraParent(i);
        m->currentCameraParentIndex = i;
    }
}

void PauseViewPresenter::SetDefController() {
    const int type = SetManager::Instance ? SetManager::Instance->ControlType() : 0;
    switch (type) {
        case 0:
            SetTiltController();
            break;
        case 1:
            SetButtonController();
            break;
        case 2:
            SetWheelController();
            break;
        // An unknown stored type changes nothing, so the scheme already in force stays.
        default:
            break;
    }
}

void PauseViewPresenter::SetTiltController() {
    // The car and the input system are set independently, so either may be missing. All three
    // setters write wheelControl, so no scheme inherits the flag from the one before.
    if (auto* car = Car())
        car->wheelControl = false;
    if (InputSystem::Instance)
        InputSystem::Instance->SwitchController(0);
}

void PauseViewPresenter::SetButtonController() {
    if (auto* car = Car())
        car->wheelControl = false;
    if (InputSystem::Instance)
        InputSystem::Instance->SwitchController(1);
}

void PauseViewPresenter::SetWheelController() {
    if (auto* car = Car())
        car->wheelControl = true;
    if (InputSystem::Instance)
        InputSystem::Instance->SwitchController(2);
}
