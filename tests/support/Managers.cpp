/*
 * Deletes the six game managers through their static Instance pointers and then nulls these, so a
 * repeated call deletes null pointers, which does nothing, and the next test can build new
 * managers.
 */
#include "support/Managers.h"

#include "race/GameMgr.h"
#include "race/ResManager.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"

namespace test {

void DestroyManagers() {
    delete ResManager::Instance;
    delete GameMgr::Instance;
    delete MapManager::Instance;
    delete SetManager::Instance;
    delete PlayerManager::Instance;
    delete CarManager::Instance;
    ResManager::Instance = nullptr;
    GameMgr::Instance = nullptr;
    MapManager::Instance = nullptr;
    SetManager::Instance = nullptr;
    PlayerManager::Instance = nullptr;
    CarManager::Instance = nullptr;
}

}  // namespace test
