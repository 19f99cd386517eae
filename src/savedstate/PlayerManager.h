#pragma once
// The rules on the wallet, the tickets and the best scores: spending refuses without side
// effects when the balance is short; a best score only ever rises. Adding stops at the
// largest 32-bit balance rather than wrapping round to a negative one.

#include <optional>

#include "savedstate/Map.h"
#include "savedstate/Player.h"

class PlayerManager {
  public:
    static PlayerManager* Instance;

    PlayerManager();
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    int Coins() const { return player.Coins(); }
    void AddCoins(int num);
    bool GetCoins(int num);  // spends num coins if the wallet holds them
    int Tickets() const { return player.Tickets(); }
    void AddTickets(int num);
    bool GetTickets(int num);

    // Best score per mode (One, Two, Timer); setting keeps the higher value.
    int Score0() const { return player.Score0(); }
    void Score0(int value);
    int Score1() const { return player.Score1(); }
    void Score1(int value);
    int Score2() const { return player.Score2(); }
    void Score2(int value);
    int MaxScore() const;
    // The best score of a mode; none for the free mode, which keeps no score.
    std::optional<int> BestScore(Map::Type type) const;

    Player player;
};
