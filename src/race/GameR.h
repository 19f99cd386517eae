#pragma once
// Two process-wide values the legacy partner-ads feed reads: the game's package identifier
// and a coarse game state.

#include <cstdint>
#include <string>

enum class GameStateWLT : std::int32_t {
    NONE = 0,
    MENU = 1,
    EXIT = 2,
    PAUSE = 3,
    GAMEPLAY = 4,
    GAMEOVER = 5
};

class GameR {
  public:
    static std::string packageName;
    static GameStateWLT gameState;
};
