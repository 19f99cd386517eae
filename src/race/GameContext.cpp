/*
 * Prepares a scene for play: the waking bootstrap claims the shared reference, publishes the
 * package identifier, runs the interface installer and fills in absent managers. Later code reads
 * all of these through static members, so they are set in Awake.
 */
#include "race/GameContext.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Settings.h"
#include "platform/ui/UI.h"
#include "race/GameMgr.h"
#include "race/GameR.h"
#include "race/ResManager.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"

engine::Ref<GameContext> GameContext::gameContext;
std::string GameContext::packageIdentifier;
std::function<void()> GameContext::installGameInterface;

void GameContext::Awake() {
    engine::Screen::sleepTimeout(engine::Screen::SleepTimeout::NeverSleep);

    // A duplicate leaves before it touches any shared state, so the first bootstrap's identifier,
    // interface and managers stay in force.
    if (gameContext && gameContext.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    gameContext = this;

    packageIdentifier = engine::Settings::Game().GetString("packageIdentifier");
    // The legacy partner feed reads the identifier from GameR.
    GameR::packageName = packageIdentifier;
    if (installGameInterface)
        installGameInterface();

    CreateManagers(static_cast<int>(prefabs.size()));
    // Time scale outlives a scene, so a value left by a paused race is undone here.
    engine::Time::timeScale(1.0f);
}

// Managers live for the whole process: created by the first bootstrap, never replaced.
void GameContext::CreateManagers(int carModels) {
    // The new object is not stored here: a manager has to register itself in Instance, as
    // GameMgr's constructor does, or the next bootstrap would create another.
    if (!CarManager::Instance)
        new CarManager(carModels);
    if (!PlayerManager::Instance)
        new PlayerManager();
    if (!SetManager::Instance)
        new SetManager();
    if (!MapManager::Instance)
        new MapManager();
    if (!GameMgr::Instance)
        new GameMgr();
    if (!ResManager::Instance)
        new ResManager();
}
