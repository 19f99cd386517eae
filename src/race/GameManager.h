#pragma once
// The screens' facade for general actions: free coins through a rewarded advertisement,
// rating, sharing, other games' store pages and the (unconnected) leaderboards.

#include <string>

#include "race/GameR.h"

class GameManager {
  public:
    static void GameStart();
    static void GetFreeCoint();
    static void SetGameState(GameStateWLT gs);
    static void SetPackage(const std::string& pn);
    static void RateGame();
    static void ShareOther();
    static void OpenDownload(const std::string& pName);
    static void ShowLeaderboardsRequested(int maxlevel, int type);
    static void ShowAchievementsRequested(int maxlevel);

    // The store identifier of sibling game `id` (1 to 3) from the game's settings; empty for
    // other ids or when the settings leave it out.
    static std::string SiblingGame(int id);
    // Opens the store page of sibling game `id`; other ids do nothing.
    static void OpenSiblingGame(int id);
};
