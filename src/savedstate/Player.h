#pragma once
// The wallet, the bonus-game tickets and the best score of each scored race mode. Read from
// the store once when built; each setter writes its key at once (Coins also saves at once,
// so a coin change survives a crash right after it).

#include <string>

class Player {
  public:
    Player();

    int Coins() const { return coins; }
    void Coins(int value);
    int Tickets() const { return tickets; }
    void Tickets(int value);
    int Score0() const { return score0; }
    void Score0(int value);
    int Score1() const { return score1; }
    void Score1(int value);
    int Score2() const { return score2; }
    void Score2(int value);

    int coins = 1000;
    int tickets = 10;
    int score0 = 0;  // mode One (police)
    int score1 = 0;  // mode Two (two-way traffic)
    int score2 = 0;  // mode Timer

    static constexpr const char* kCoinsKey = "STR_COINS";
    static constexpr const char* kTicketsKey = "STR_TICKETS";
    static constexpr const char* kScoreKey = "STR_TYPESCORE";  // + mode 0, 1, 2
    static constexpr int kDefaultCoins = 1000;
    static constexpr int kDefaultTickets = 10;
};
