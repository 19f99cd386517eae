/*
 * Static entry points for the screens that hold no state of their own: game state and package name
 * go to GameR, store and sharing requests to U3dCall, and free coins to the scene's Ads component.
 * Sibling games are looked up in the settings by number and opened through the same download call.
 */
#include "race/GameManager.h"

#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "race/Ads.h"
#include "race/U3dCall.h"

void GameManager::GameStart() {
    GameR::gameState = GameStateWLT::MENU;
    engine::Log::Info("WLT++GameStart");
}

void GameManager::GetFreeCoint() {
    engine::Log::Info("WLT++GetFreeCoint");
    // The reference is set when an Ads component starts, so a scene without one logs a warning and
    // shows no advert.
    if (Ads::ads)
        Ads::ads->ShowReward();
    else
        engine::Log::Warning("free coins: no ad front in this scene");
}

void GameManager::SetGameState(GameStateWLT gs) {
    GameR::gameState = gs;
}

void GameManager::SetPackage(const std::string& pn) {
    GameR::packageName = pn;
}

void GameManager::RateGame() {
    U3dCall::rateGame();
}

void GameManager::ShareOther() {
    U3dCall::ShareOther();
}

void GameManager::OpenDownload(const std::string& pName) {
    U3dCall::OpenDownload(pName);
}

void GameManager::ShowLeaderboardsRequested(int maxlevel, int type) {
    U3dCall::ShowLeaderboardsRequested(maxlevel, type);
}

void GameManager::ShowAchievementsRequested(int maxlevel) {
    U3dCall::ShowAchievementsRequested(maxlevel);
}

std::string GameManager::SiblingGame(int id) {
    // The range check comes before the key is built: id 2 reads "siblingGames.game2", while 0 or 4
    // returns an empty string without touching the settings.
    if (id < 1 || id > 3)
        return {};
    return engine::Settings::Game().GetString("siblingGames.game" + std::to_string(id));
}

void GameManager::OpenSiblingGame(int id) {
    const std::string package = SiblingGame(id);
    if (package.empty()) {
        // Only a valid id with no configured package is worth a warning; an id out of range is
        // dropped silently.
        if (id >= 1 && id <= 3)
            engine::Log::Warning("sibling game " + std::to_string(id) + " is not configured");
        return;
    }
    OpenDownload(package);
}
