#pragma once
// The race HUD's read-outs: speed number and needle, score with its flash, gear, the clock of
// timed maps and the high-speed streak. The race controller writes them every physics step.

#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class GameInfoViewPresenter : public PanelBase<GameInfoViewPresenter> {
  public:
    engine::Text* txtCurrentSpeed = nullptr;
    engine::Image* imgIndic = nullptr;
    engine::Text* txtScore = nullptr;
    engine::Text* txtPassScore = nullptr;
    engine::Text* txtCurrentGear = nullptr;
    engine::Image* imgHighSpeed = nullptr;
    engine::Text* txtHighSpeed = nullptr;
    engine::Image* imgTime = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Image* imgTimeBg = nullptr;
    engine::Text* txtDis = nullptr;
    engine::Image* imgSpeed = nullptr;

    void UpdateCurrentSpeed(float speed);
    void UpdateScore(int score);
    void UpdateHighSpeed(float f);
    void ShowOrHideHighSpeed(bool b);
    void ShowPanel();
    void HidePanel();

    // The needle angle shown for a speed in km/h.
    static float NeedleAngle(float speed);

  private:
    long long shownSpeed_ = -1000000;
    long long shownTenths_ = -1000000;
};
