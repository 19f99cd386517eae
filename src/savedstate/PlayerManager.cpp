/*
 * Guards every change to the player's balances and best scores, then hands it to Player, which
 * writes it to the store. Refused spending and lower scores never reach a Player setter, so they
 * write nothing.
 */
#include "savedstate/PlayerManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// The wallet and the tickets stop at the ends of their 32-bit range instead of wrapping.
int SaturatingAdd(int balance, int num) {
    // Added in 64 bits because an int sum could overflow before the clamp: 2147483000 + 1000 gives
    // 2147484000, which is cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + num;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
}  // namespace

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::PlayerManager() : player() {
    Instance = this;
}

PlayerManager::~PlayerManager() {
    // A manager built later may already have taken over Instance, and that one must stay.
    if (Instance == this)
        Instance = nullptr;
}

void PlayerManager::AddCoins(int num) {
    player.Coins(SaturatingAdd(player.Coins(), num));
}

bool PlayerManager::GetCoins(int num) {
    // A negative num would raise the balance when subtracted, so it is refused. Past this check
    // the result cannot fall below zero.
    if (num < 0 || player.Coins() < num)
        return false;
    player.Coins(player.Coins() - num);
    return true;
}

void PlayerManager::AddTickets(int num) {
    player.Tickets(SaturatingAdd(player.Tickets(), num));
}

bool PlayerManager::GetTickets(int num) {
    if (num < 0 || player.Tickets() < num)
        return false;
    player.Tickets(player.Tickets() - num);
    return true;
}

void PlayerManager::Score0(int value) {
    // An equal score is not written again.
    if (value > player.Score0())
        player.Score0(value);
}
void PlayerManager::Score1(int value) {
    if (value > player.Score1())
        player.Score1(value);
}
void PlayerManager::Score2(int value) {
    if (value > player.Score2())
        player.Score2(value);
}

int PlayerManager::MaxScore() const {
    return std::max({player.Score0(), player.Score1(), player.Score2()});
}

std::optional<int> PlayerManager::BestScore(Map::Type type) const {
    switch (type) {
        case Map::Type::One:
            return player.Score0();
        case Map::Type::Two:
            return player.Score1();
        case Map::Type::Timer:
            return player.Score2();
        case Map::Type::No:
            break;
    }
    return std::nullopt;
}
