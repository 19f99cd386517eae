#pragma once
// The game's answer to a granted reward: during a race it continues the crashed run (no
// coins); in the menu scene it pays the coins and says so.

#include "race/GameInterface.h"

class GameInterfaceImp : public GameInterface {
  public:
    void AddCoins(int coins) override;

    // Makes every bootstrap install a fresh GameInterfaceImp (unless something else already
    // provides the installer).
    static void Install();
};
