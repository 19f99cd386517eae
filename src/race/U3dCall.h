#pragma once
// The bridge from the game facade to the kit: store pages, rating and sharing. No leaderboard
// service is connected, so those requests do nothing.

#include <string>

class U3dCall {
  public:
    static void rateGame();
    static void ShareOther();
    static void OpenDownload(const std::string& pName);
    static void OpenGooglePlay(const std::string& pName);
    static void ShowLeaderboardsRequested(int maxlevel, int type);
    static void ShowAchievementsRequested(int maxlevel);
    static void showQuests(const std::string& quest);
};
