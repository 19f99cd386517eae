#include "savedstate/PlayerManager.h"

#include <algorithm>

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::PlayerManager() : player() {
    Instance = this;
}

PlayerManager::~PlayerManager() {
    if (Instance == this)
        Instance = nullptr;
}

void PlayerManager::AddCoins(int num) {
    player.Coins(player.Coins() + num);
}

bool PlayerManager::GetCoins(int num) {
    if (player.Coins() < num)
        return false;
    player.Coins(player.Coins() - num);
    return true;
}

void PlayerManager::AddTickets(int num) {
    player.Tickets(player.Tickets() + num);
}

bool PlayerManager::GetTickets(int num) {
    if (player.Tickets() < num)
        return false;
    player.Tickets(player.Tickets() - num);
    return true;
}

void PlayerManager::Score0(int value) {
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
