#pragma once
// A small dialog with two faces: "QUIT" asks to leave the game, "MORE" offers two sibling
// games. Scene controls open it.

#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class ShareViewPresenter : public PanelBase<ShareViewPresenter> {
  public:
    engine::Button *btnGame1 = nullptr, *btnGame2 = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button *btnYes = nullptr, *btnNo = nullptr;
    engine::Text* txtTitle = nullptr;

    void Awake() override;
    void ShowPanel();
    void ShowPanelAndMore();
    void HidePanel();
    void ShowYesNo();
    void HideYesNo();
    void OnBtnGameClick(int id);
};
