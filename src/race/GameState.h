#pragma once
// Which screen of the game is up. The screens record it on the race controller when they
// show; nothing branches on it.

#include <cstdint>

enum class GameState : std::int32_t {
    HOME = 0,
    CARSSELECT = 1,
    PAUSE = 2,
    OVER = 3,
    PLAY = 4,
    LEVEL = 5
};
