#pragma once
// The race HUD's driving controls: steering arrows, pedals of the three layouts, boost with
// its fuel gauge, horn, camera and pause. It only forwards presses.

#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class GameViewPresenter : public PanelBase<GameViewPresenter> {
  public:
    engine::Button* btnSteerLeft = nullptr;
    engine::Button* btnSteerRight = nullptr;
    engine::Button* btnFull = nullptr;
    engine::Button* btnBrakeW = nullptr;
    engine::Button* btnThrottleW = nullptr;
    engine::Button* btnBrakeG = nullptr;
    engine::Button* btnThrottleG = nullptr;
    engine::Button* btnThrottleA = nullptr;
    engine::Button* btnBrakeA = nullptr;
    engine::Button* btnHorn = nullptr;
    engine::Button* btnCamera = nullptr;
    engine::Button* btnPause = nullptr;
    engine::Image* imgFull = nullptr;

    void Awake() override;

    void BtnAlways(engine::GameObject* go, bool b);
    void UseFull(bool flag);
    void UpdateImgFull(float f);
    void OnBtnHornClick();
    void OnBtnPauseClick();
    void OnBtnCameraClick();
    void ShowPanel();
    void HidePanel();
};
