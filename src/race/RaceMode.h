#pragma once
// The race mode of the current map, read in one place (the map screen chooses it).

#include "savedstate/MapManager.h"

namespace race {
// The current map's mode; `One` when no map manager exists yet.
Map::Type CurrentMapType();
inline bool IsTimerMap() {
    return CurrentMapType() == Map::Type::Timer;
}
inline bool IsNoMap() {
    return CurrentMapType() == Map::Type::No;
}
}  // namespace race
