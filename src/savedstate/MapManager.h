#pragma once
// The three maps and the one the map screen selected. Every map is unlocked (its key
// rewritten) at every start; the game starts on map 2.

#include <vector>

#include "savedstate/Map.h"

class MapManager {
  public:
    static MapManager* Instance;
    static constexpr int kMaps = 3;

    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    std::vector<Map> mapList;
    Map* currentMap = nullptr;
};
