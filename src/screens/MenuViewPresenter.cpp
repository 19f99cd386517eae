/*
 * Opens the menu scene and routes its buttons. Start sets the game state to HOME, then ShowPanel
 * decides between the menu and the garage and calls GameStart in both cases. Play opens the
 * garage, while more games and exit both call ShowMoreSelfAd and differ in its flag.
 */
#include "screens/MenuViewPresenter.h"

#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/Time.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "savedstate/PlayerManager.h"
#include "screens/CarsViewPresenter.h"
#include "screens/MessageWindow.h"
#include "screens/ScreenSounds.h"

void MenuViewPresenter::Awake() {
    PanelBase::Awake();
    RegisterBtn(btnMore, RegisterNull([this] { OnBtnMoreClick(); }));
    RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
    RegisterBtn(btnExit, RegisterNull([this] { OnBtnExitClick(); }));
    // Init is what makes MessageWindow::Show reach this scene's window, so it runs in Awake, ahead
    // of Start.
    if (messageWindow)
        messageWindow->Init();
}

void MenuViewPresenter::Start() {
    if (GameMgr::Instance)
        GameMgr::Instance->GameState = ::GameState::HOME;
    ShowPanel();
    // A time scale left over from before the menu is dropped here.
    engine::Time::timeScale(1);
}

void MenuViewPresenter::ShowPanel() {
    // Without a GameMgr, or with menuBack set, the menu itself is shown; otherwise the garage is
    // opened in its place.
    if (!GameMgr::Instance || GameMgr::Instance->menuBack) {
        Show();
    } else if (CarsViewPresenter::Instance) {
        CarsViewPresenter::Instance->ShowPanel();
    }
    GameManager::GameStart();
    if (!bShowedSelfAdIcon) {
        // One banner request per instance of this component, however often the panel is shown.
        bShowedSelfAdIcon = true;
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowSelfAdBanner(
            {}, UIGameObject ? &UIGameObject->transform() : nullptr,
            QorinSDK::SelfAds::SdkSelfAds::BannerPosition::TOP,
            QorinSDK::SelfAds::SdkSelfAds::BannerSize::MediumRectangle, {0.5f, 0.5f, 0.5f}, 10);
    }
}

void MenuViewPresenter::HidePanel() {
    Hide();
}

void MenuViewPresenter::OnBtnPlayClick() {
    screens::PlayClick();
    if (CarsViewPresenter::Instance)
        CarsViewPresenter::Instance->ShowPanel();
    HidePanel();
}

void MenuViewPresenter::OnBtnMoreClick() {
    QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowMoreSelfAd(false, 10);
}

void MenuViewPresenter::OnBtnExitClick() {
    screens::PlayClick();
    QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowMoreSelfAd(true, 10);
}

void MenuViewPresenter::OnBtnRankClick() {
    screens::PlayClick();
    GameManager::ShowLeaderboardsRequested(PlayerManager::Instance->MaxScore(), 1);
}

void MenuViewPresenter::OnBtnLevelClick() {
    screens::PlayClick();
    GameManager::ShowAchievementsRequested(PlayerManager::Instance->MaxScore());
}

void MenuViewPresenter::OnBtnGameClick(int id) {
    screens::PlayClick();
    GameManager::OpenSiblingGame(id);
}
