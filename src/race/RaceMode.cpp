/*
 * Reads the mode afresh on each call; a manager without a current map also gives `One`.
 */
#include "race/RaceMode.h"

namespace race {
Map::Type CurrentMapType() {
    if (!MapManager::Instance || !MapManager::Instance->currentMap)
        return Map::Type::One;
    return MapManager::Instance->currentMap->type;
}
}  // namespace race
