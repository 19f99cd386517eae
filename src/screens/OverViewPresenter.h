#pragma once
// The game-over screen. After a crash it shows at once, waits 1.5 s of real time, runs the
// interstitial step, then freezes the game and offers a continue; after a time-out it shows
// the results at once.

#include "platform/core/Task.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class OverViewPresenter : public PanelBase<OverViewPresenter> {
  public:
    engine::Button* btnCancel = nullptr;
    engine::Button* btnFree = nullptr;
    engine::Button* btnRank = nullptr;
    engine::Button* btnLevel = nullptr;
    engine::Button* btnMenu = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnRate = nullptr;
    engine::Button* btnShare = nullptr;
    engine::Button* btnReplay = nullptr;  // plays the race just driven in a window of its own
    engine::Image* imgCrashed = nullptr;
    engine::Image* imgOver = nullptr;
    engine::Image* imgBroken = nullptr;
    engine::Text* txtScore = nullptr;
    engine::Text* txtCoins = nullptr;
    engine::Text* txtHightScore = nullptr;
    engine::Text* txtDistance = nullptr;
    engine::Text* txtMiss = nullptr;
    engine::Text* txtHighSpeed = nullptr;
    bool bShowedSelfAdIcon = false;

    void Awake() override;

    // Crash entry: shows the panel, then runs the delayed offer.
    void ShowPanel();
    // The continue offer: game frozen, HUD hidden.
    void Show() override;
    // Time-out entry: results at once, game frozen.
    void Show2();
    void HidePanel();
    void btnCancelActive();
    void UpdateOverInfo(int score, int coins, int hightScore, float dis, float miss,
                        float highSpeed);
    // Best score of the current map's mode, or -1 for a mode that keeps none.
    int Score() const;
    // Opens the store page of sibling game 1 or 2 (bound by scene buttons with their id).
    void OnBtnGameClick(int id);
    void OnBtnReplayClick();

  private:
    engine::Task ShowDelay();
};
