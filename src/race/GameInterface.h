#pragma once
// How a granted reward reaches the game: the bootstrap installs an implementation in every
// scene; the base grants nothing.

#include <memory>

class GameInterface {
  public:
    virtual ~GameInterface() = default;
    static std::shared_ptr<GameInterface> gameInterface;
    static void SetInterface(std::shared_ptr<GameInterface> instance) {
        gameInterface = std::move(instance);
    }
    virtual void AddCoins(int coins) { (void)coins; }
};
