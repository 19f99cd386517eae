#pragma once
// The road, traffic, police and time-gate content of the race scenes, built in code. The race
// scene assembly calls BuildRoad once per scene, hands TrafficTemplates() to GameContext::ais
// and makes sure RegisterPoliceCar() ran before the race set-up looks up "PoliceCar".

#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RoadSetting;
class SpawnParent;
class SpawnTime;
class PoolW;
class TriggerScore;

namespace content {

// What BuildRoad made, for the race set-up to wire up.
struct RoadBuild {
    engine::GameObject* root = nullptr;    // "Road": everything below belongs to the road
    RoadSetting* roadSetting = nullptr;    // the segment ring and the lane positions
    SpawnParent* spawnParent = nullptr;    // GamePlay::spawnParent (GameMgr moves it every step)
    SpawnTime* spawnTime = nullptr;        // the time-gate spawner (enables itself on Timer maps)
    PoolW* pool = nullptr;                 // the traffic pool (GameMgr::InitPlayer calls Init)
    TriggerScore* triggerScore = nullptr;  // the near-miss volume (registers itself in Start)
    engine::Transform* roads = nullptr;    // GamePlay::roads: carrier of the police lane markers
    std::vector<engine::Transform*> roadWay;  // GamePlay::roadWay: its four markers
    engine::Vector3 playerStart;              // where GamePlay stands: lane Three at the road start
    float laneWidth = 0;
};

// Builds road, barriers, spawn row, hide triggers, score volume, pool and time-gate spawner
// under sceneRoot (or at the scene top level when null). The three maps share the layout and
// differ only in colours.
RoadBuild BuildRoad(engine::Transform* sceneRoot, int mapId);

// The traffic-car templates (GameContext::ais): eight models, vans, trucks and cars, so the
// pool of two per template (16) exceeds the cap of 15 cars on the road.
const std::vector<engine::PrefabPtr>& TrafficTemplates();

// The police-car template, registered with engine::Resources at "PoliceCar" by
// RegisterPoliceCar() (idempotent; call it again after engine::Engine::Reset()).
engine::PrefabPtr PoliceCarTemplate();
void RegisterPoliceCar();

// The time-gate template (tagged "AddTime", carrying AddTime).
engine::PrefabPtr TimeGateTemplate();

// Player-car parts the car models carry.
// The front crash zone (TriggerStarFont): `parent` must be two levels below the car root
// (for example root/Body/Front), so the zone sits three levels below it as the zone expects.
// The zone covers the front of a car of the given length and width and reaches one unit ahead.
engine::GameObject* AddFrontCrashZone(engine::Transform& parent, float carLength, float carWidth);
// The contact effect triggers (TriggerStar, sparks) on both flanks and the nose of the car.
void AddEffectTriggers(engine::Transform& carRoot, float carLength, float carWidth);

}  // namespace content
