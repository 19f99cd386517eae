/*
 * Keeps the player's saved numbers in memory and copies each change to PrefsStore. The store is
 * read only by the constructor, so later reads come from the fields and a value written straight
 * to the store goes unseen.
 */
#include "savedstate/Player.h"

#include "savedstate/PrefsStore.h"

namespace {
std::string ScoreKey(int mode) {
    return Player::kScoreKey + std::to_string(mode);
}
}  // namespace

Player::Player()
    : coins(PrefsStore::GetInt(kCoinsKey, kDefaultCoins)),
      tickets(PrefsStore::GetInt(kTicketsKey, kDefaultTickets)),
      score0(PrefsStore::GetInt(ScoreKey(0), 0)),
      score1(PrefsStore::GetInt(ScoreKey(1), 0)),
      score2(PrefsStore::GetInt(ScoreKey(2), 0)) {}

void Player::Coins(int value) {
    coins = value;
    PrefsStore::SetInt(kCoinsKey, value);
    // Does nothing while a transaction is open, so a purchase can save the coins together with
    // what they bought.
    PrefsStore::Flush();
}

void Player::Tickets(int value) {
    tickets = value;
    PrefsStore::SetInt(kTicketsKey, value);
}

void Player::Score0(int value) {
    score0 = value;
    PrefsStore::SetInt(ScoreKey(0), value);
}
void Player::Score1(int value) {
    score1 = value;
    PrefsStore::SetInt(ScoreKey(1), value);
}
void Player::Score2(int value) {
    score2 = value;
    PrefsStore::SetInt(ScoreKey(2), value);
}
