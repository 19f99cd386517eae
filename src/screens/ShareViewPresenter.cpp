/*
 * One dialog serves as quit prompt and as game list, switched by its yes and no buttons and its
 * title. ShowPanel sets the quit face, and ShowPanelAndMore builds on it to reach the other. No
 * and close both just hide the dialog, while yes quits the engine.
 */
#include "screens/ShareViewPresenter.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "race/GameManager.h"
#include "screens/ScreenSounds.h"

void ShareViewPresenter::Awake() {
    PanelBase::Awake();
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    RegisterBtn(btnNo, RegisterNull([this] { HidePanel(); }));
    RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
    RegisterBtn(btnYes, RegisterNull([] { engine::Engine::Get().Quit(); }));
}

void ShareViewPresenter::ShowPanel() {
    Show();
    ShowYesNo();
}

void ShareViewPresenter::ShowPanelAndMore() {
    ShowPanel();
    // Must follow ShowPanel, which turns the yes and no buttons on and sets the title to "QUIT".
    HideYesNo();
}

void ShareViewPresenter::HidePanel() {
    Hide();
}

void ShareViewPresenter::ShowYesNo() {
    if (btnYes)
        btnYes->gameObject().SetActive(true);
    if (btnNo)
        btnNo->gameObject().SetActive(true);
    if (txtTitle)
        txtTitle->text("QUIT");
}

void ShareViewPresenter::HideYesNo() {
    if (btnYes)
        btnYes->gameObject().SetActive(false);
    if (btnNo)
        btnNo->gameObject().SetActive(false);
    if (txtTitle)
        txtTitle->text("MORE");
}

void ShareViewPresenter::OnBtnGameClick(int id) {
    screens::PlayClick();
    GameManager::OpenSiblingGame(id);
}
