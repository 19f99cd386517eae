/*
 * Turns presses on the HUD into race input. Controls that are held report press and release
 * through a listener to BtnAlways, which picks the action by the object's name; horn, pause and
 * camera are plain clicks. Steering and pedals go to InputSystem, boost and horn to GameMgr.
 * ShowPanel also puts the game in its playing state, while HidePanel only hides the controls.
 */
#include "screens/GameViewPresenter.h"

#include "platform/core/Time.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "race/InputSystem.h"
#include "race/SoundManager.h"
#include "savedstate/SetManager.h"
#include "screens/PauseViewPresenter.h"
#include "screens/PressReleaseListener.h"

void GameViewPresenter::Awake() {
    PanelBase::Awake();
    for (engine::Button* held : {btnSteerLeft, btnSteerRight, btnFull, btnBrakeW, btnThrottleW,
                                 btnBrakeG, btnThrottleG, btnThrottleA, btnBrakeA}) {
        if (!held)
            continue;
        // An existing listener is reused; one is added only when the object has none.
        auto* listener = held->GetComponent<PressReleaseListener>();
        if (!listener)
            listener = held->gameObject().AddComponent<PressReleaseListener>();
        // One handler serves both events and the flag tells them apart. The release call is what
        // ends the steering, braking or boost.
        listener->OnDownAlways = [this](engine::GameObject* go) { BtnAlways(go, true); };
        listener->OnUpAlways = [this](engine::GameObject* go) { BtnAlways(go, false); };
        // The pointer goes to the first live handler of an object: the held control answers
        // through its listener, not as a click button.
        held->enabled(false);
    }
    RegisterBtn(btnHorn, RegisterNull([this] { OnBtnHornClick(); }));
    RegisterBtn(btnPause, RegisterNull([this] { OnBtnPauseClick(); }));
    RegisterBtn(btnCamera, RegisterNull([this] { OnBtnCameraClick(); }));
}

void GameViewPresenter::BtnAlways(engine::GameObject* go, bool b) {
    if (!go)
        return;
    InputSystem* input = InputSystem::Instance;
    const std::string& n = go->name();
    // The match is on the scene objects' names, not on the fields, so renaming an object silently
    // disconnects its control.
    if (n == "btnSteerLeft") {
        if (input)
            input->left = b;
    } else if (n == "btnSteerRight") {
        if (input)
            input->right = b;
    } else if (n == "btnThrottleW" || n == "btnThrottleG" || n == "btnThrottleA") {
        if (input)
            input->Accel(b);
    } else if (n == "btnBrakeW" || n == "btnBrakeG" || n == "btnBrakeA1" || n == "btnBrakeA2") {
        if (input)
            input->Brake(b);
    } else if (n == "btnFull") {
        UseFull(b);
    }
}

void GameViewPresenter::UseFull(bool flag) {
    if (!GameMgr::Instance)
        return;
    GameMgr::Instance->useFull = flag;
    GameMgr::Instance->CarFull(flag);
}

void GameViewPresenter::UpdateImgFull(float f) {
    // A value of 10 fills the gauge; 5 gives 0.5.
    if (imgFull)
        imgFull->fillAmount = f * 0.1f;
}

void GameViewPresenter::OnBtnHornClick() {
    if (GameMgr::Instance)
        GameMgr::Instance->CarHorn();
}

void GameViewPresenter::OnBtnPauseClick() {
    HidePanel();
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio("click");
    if (auto* pause = PauseViewPresenter::Instance.get())
        pause->ShowPanel();
}

void GameViewPresenter::OnBtnCameraClick() {
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio("click");
    if (GameMgr::Instance) {
        // The index is read after this call, so the setting gets the value the call leaves.
        GameMgr::Instance->SetCameraParent();
        // The camera picked here is the player's choice: the settings pages show it and the
        // next race starts with it.
        if (SetManager::Instance)
            SetManager::Instance->CameraType(GameMgr::Instance->currentCameraParentIndex);
    }
}

void GameViewPresenter::ShowPanel() {
    Show();
    if (GameMgr::Instance)
        GameMgr::Instance->GameState = GameState::PLAY;
    GameManager::SetGameState(GameStateWLT::GAMEPLAY);
    // Puts time back to normal speed, whatever scale was in force before the panel was shown.
    engine::Time::timeScale(1.0f);
}

void GameViewPresenter::HidePanel() {
    Hide();
}
