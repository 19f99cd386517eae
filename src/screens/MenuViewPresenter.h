#pragma once
// The main menu of the menu scene: play (to the garage), more games and exit (the kit's
// more-games panel). After a race the scene opens straight on the garage instead.

#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class MessageWindow;

class MenuViewPresenter : public PanelBase<MenuViewPresenter> {
  public:
    MessageWindow* messageWindow = nullptr;
    engine::Button* btnMore = nullptr;
    engine::Button* btnPlay = nullptr;
    engine::Button* btnExit = nullptr;
    bool bShowedSelfAdIcon = false;

    void Awake() override;
    void Start() override;

    void ShowPanel();
    void HidePanel();
    void OnBtnPlayClick();
    void OnBtnMoreClick();
    void OnBtnExitClick();
    void OnBtnRankClick();
    void OnBtnLevelClick();
    void OnBtnGameClick(int id);
};
