#pragma once
// The menu scene's settings window, opened from the garage: sound, rear-view mirrors, control
// scheme and camera position (stored; the next race applies them), and the controls page.

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class ControlsViewPresenter;

class SetViewPresenter : public PanelBase<SetViewPresenter> {
  public:
    engine::Button *btnSound = nullptr, *btnMirrors = nullptr, *btnClose = nullptr,
                   *btnPrivate = nullptr, *btnControls = nullptr;
    engine::Text *txtSound = nullptr, *txtMirrors = nullptr;
    engine::GameObject* imgSet = nullptr;
    engine::Dropdown *dropCamera = nullptr, *dropControl = nullptr;
    ControlsViewPresenter* controlsPage = nullptr;  // the keys and buttons of every control

    void Awake() override;

    void ShowSeting();
    void ShowSetWindow();
    void OnBtnSoundClick();
    void OnBtnMirrorsClick();
    void UpdateSound(bool b);
    void UpdateMirrors(bool b);
    void DropControlChange(int i);
    void DropCameraChange(int i);
    void HidePanel();
};
