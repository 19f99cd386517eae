#pragma once
// A focused race scene for the traffic tests: the real road content (ring, spawn row, hide
// triggers, score volume, pool, time-gate spawner), the real race controller and map manager,
// and a player car with the real crash zone and effect triggers. A small driver component plays
// the race set-up's part each physics step: it moves the player along its lane at its speed and
// runs GameMgr::GameUpdate.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/RoadContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "savedstate/MapManager.h"
#include "traffic/CarAI.h"
#include "traffic/PoolW.h"
#include "traffic/RoadSetting.h"
#include "traffic/SpawnTime.h"

namespace traffic_test {

inline constexpr float kStep = 0.02f;
inline constexpr float kCarLength = 4.5f;
inline constexpr float kCarWidth = 1.9f;

// Plays the race set-up's per-step part for the focused scene.
class Driver : public engine::Component {
  public:
    LineCarControl* car = nullptr;
    bool move = true;         // translate the player by its speed each step
    bool bookkeeping = true;  // run GameMgr::GameUpdate each step
    void FixedUpdate() override;
};

class TrafficScene : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene for a race mode; the player stands at the road's start on lane Three.
    void Build(Map::Type mode, int seed = 7);
    // n physics steps (one frame each).
    void Step(int n = 1);
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    // Takes a car from the pool and puts it on the road like a spawn point would.
    CarAI* Spawn(Way way, float z, float speed);
    // Sets the player's speed so the speedometer shows at least `kmh` (and less than kmh + 0.01).
    void SetPlayerKmh(float kmh);
    engine::Vector3 PlayerPosition() const { return player->transform().position(); }

    content::RoadBuild road;
    LineCarControl* player = nullptr;
    Driver* driver = nullptr;
    std::unique_ptr<MapManager> maps;
    std::unique_ptr<GameMgr> mgr;
};

}  // namespace traffic_test

namespace traffic_test {
// Test names for race-mode parameters ("One", "Two", "Timer", "No").
inline std::string ModeName(const ::testing::TestParamInfo<Map::Type>& info) {
    switch (info.param) {
        case Map::Type::One:
            return "One";
        case Map::Type::Two:
            return "Two";
        case Map::Type::Timer:
            return "Timer";
        case Map::Type::No:
            return "No";
    }
    return "Unknown";
}
}  // namespace traffic_test
