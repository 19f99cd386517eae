/*
 * Builds and unlocks the maps and points currentMap into mapList, which therefore must not grow or
 * reallocate afterwards.
 */
#include "savedstate/MapManager.h"

MapManager* MapManager::Instance = nullptr;

MapManager::MapManager() {
    Instance = this;
    mapList.reserve(kMaps);
    for (int id = 0; id < kMaps; ++id) {
        Map map(id);
        map.Locked(false);
        mapList.push_back(map);
    }
    currentMap = &mapList[2];
}

MapManager::~MapManager() {
    if (Instance == this)
        Instance = nullptr;
}
