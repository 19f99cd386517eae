/*
 * Delivers a granted reward according to the active scene, and registers the factory that each
 * bootstrap uses to install this implementation.
 */
#include "race/GameInterfaceImp.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "savedstate/PlayerManager.h"
#include "screens/CarsViewPresenter.h"
#include "screens/MapViewPresenter.h"
#include "screens/MessageWindow.h"
#include "screens/OverViewPresenter.h"

void GameInterfaceImp::AddCoins(int coins) {
    // Any scene not named "Garage" counts as a race, where the amount is ignored and the reward is
    // the continued run. The results panel is hidden before the game resumes.
    if (engine::Engine::Get().activeScene().name != "Garage") {
        if (OverViewPresenter::Instance)
            OverViewPresenter::Instance->HidePanel();
        if (GameMgr::Instance)
            GameMgr::Instance->CotinueGame();
        return;
    }
    if (PlayerManager::Instance)
        PlayerManager::Instance->AddCoins(coins);
    MessageWindow::Show("Got " + engine::Format::Int(coins) + " Coins.");
    // Both coin displays are refreshed after the payment so that they read the new balance.
    if (CarsViewPresenter::Instance)
        CarsViewPresenter::Instance->UpdateCoins();
    if (MapViewPresenter::Instance)
        MapViewPresenter::Instance->UpdateCoins();
}

void GameInterfaceImp::Install() {
    // An installer that is already set is kept, so repeated calls are harmless.
    if (!GameContext::installGameInterface)
        GameContext::installGameInterface = [] {
            GameInterface::SetInterface(std::make_shared<GameInterfaceImp>());
        };
}
