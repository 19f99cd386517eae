#pragma once
// The race controller: a plain object created once per process by the bootstrap and kept across
// scene loads. It holds the run's counters and does the per-step bookkeeping of a race: speed
// read-out, high-speed streak, fuel, the clock of timed maps, chase-camera mounts, the traffic
// spawning hook, and the end of a run by crash or time-out. Scene objects it refers to are held
// as weak references: a scene load destroys them and the next race set-up renews them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "race/GameState.h"

class SpawnParent;
class LineCarControl;

class GameMgr {
  public:
    static GameMgr* Instance;

    GameMgr();
    ~GameMgr();
    GameMgr(const GameMgr&) = delete;
    GameMgr& operator=(const GameMgr&) = delete;

    engine::Ref<SpawnParent> spawnParent;
    bool menuBack = true;
    std::int32_t tgcount = 0;
    bool start = false;
    bool police = false;
    std::string garageName = "Garage";
    float currentSpeed = 0;
    std::int32_t score = 0;
    float distance = 0;
    std::int32_t miss = 0;
    float highSpeedAll = 0;
    float highSpeedOnce = 0;
    std::int32_t coins = 0;
    float aiSpeed = 8;
    std::int32_t aiNum = 15;
    engine::Ref<LineCarControl> lineCarControl;
    engine::Ref<engine::GameObject> triggerScoreCar;
    engine::Ref<engine::Transform> tran;
    std::vector<engine::Ref<engine::Transform>> cameraParent;
    std::int32_t currentCameraParentIndex = 0;
    engine::Vector3 follow3;
    engine::Vector3 spawnParentTemp;
    bool useFull = false;
    bool over = false;
    std::int32_t time = 60;
    bool addTime = false;
    float timer = 1;
    ::GameState GameState = ::GameState::HOME;

    // Coins of this run already paid into the wallet (a continued run pays only what it earned
    // since the last payment).
    std::int32_t coinsPaid = 0;

    void InitPlayer();
    void GameUpdate();
    void HighSpeedOnce();
    void UpdateCurrentSpeed();
    void UpdateDistance();
    void UpdateTime();
    void UpdateScore();
    void CarCollisionOver(engine::GameObject* obj);
    void CarTimeOver();
    void CotinueGame();
    void CarFull(bool b);
    void CarHorn();
    void SetCarRearLight(bool b);
    void SetCameraParent();
    void SetCameraParent(int index);
    void SetCarBodyRotate(int index);
    void ChangeCameraPosition();

  private:
    // The run's sums kept in double: a float total of 0.02 s steps drifts by seconds over a
    // day of play. The public float fields show them.
    double highSpeedAllSum_ = 0;
    double highSpeedOnceSum_ = 0;
    void PayRun();
    void ShowTime();
    int lastGearShown_ = -1;
};
