#pragma once
// The race controller: created once per process by the bootstrap and kept across scene loads.

class GameMgr {
  public:
    static GameMgr* Instance;

    GameMgr();
    ~GameMgr();
    GameMgr(const GameMgr&) = delete;
    GameMgr& operator=(const GameMgr&) = delete;
};
