#pragma once
// The pause screen of a race: freezes the race and silences its sounds, shows the run so far,
// and owns the switch between control schemes (the race set-up applies the saved one here).

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class ControlsViewPresenter;

class PauseViewPresenter : public PanelBase<PauseViewPresenter> {
  public:
    engine::Button* btnResume = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnQuit = nullptr;
    engine::Button* btnShowSet = nullptr;
    engine::Button* btnCloseSet = nullptr;
    engine::Button* btnSound = nullptr;
    engine::Button* btnMirrors = nullptr;
    engine::Button* btnRank = nullptr;
    engine::Button* btnLevel = nullptr;
    engine::Button* btnControls = nullptr;
    ControlsViewPresenter* controlsPage = nullptr;  // the keys and buttons of every control
    engine::Text* txtSound = nullptr;
    engine::Text* txtMirrors = nullptr;
    engine::Text* txtScore = nullptr;
    engine::Text* txtDistance = nullptr;
    engine::Text* txtMiss = nullptr;
    engine::Text* txtHightSpeed = nullptr;
    engine::Image* imgPause = nullptr;
    engine::Image* imgSet = nullptr;
    engine::Dropdown* dropCamera = nullptr;
    engine::Dropdown* dropControl = nullptr;
    std::vector<engine::AudioSource*> audios;
    bool bShowedSelfAdIcon = false;

    void Awake() override;

    void ShowPanel();
    void HidePanel();
    void ResumeGame();
    void OnBtnRestartClick();
    void OnBtnQuitClick();
    void OnBtnShowSetClick();
    void OnBtnCloseSetClick();
    void OnBtnSoundClick();
    void OnBtnMirrorsClick();
    void SetMirrorsAndSound();
    void UpdatePauseInfo(int score, float dis, int miss, float high);
    void DropControlChange(int i);
    void DropCameraChange(int i);
    void SetDefController();
    void SetTiltController();
    void SetButtonController();
    void SetWheelController();

  private:
    void EnableAllSources();
    void LoadScene(bool toMenu);
    engine::Task LeaveToMenu();
};
