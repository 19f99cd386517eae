// The road of the race scenes: the segment ring with its markers and barriers, the spawn row
// with its hide triggers and time-gate spawner, the near-miss volume, the traffic pool and the
// police lane markers.

#include "content/RoadContent.h"

#include <string>

#include "content/RoadLayout.h"
#include "content/RoadSurface.h"
#include "content/Scenery.h"
#include "content/TrafficParts.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "traffic/PoolW.h"
#include "traffic/RoadSetting.h"
#include "traffic/SpawnCar.h"
#include "traffic/SpawnParent.h"
#include "traffic/SpawnTime.h"
#include "traffic/TriggerHideCar.h"
#include "traffic/TriggerNextRoad.h"
#include "traffic/TriggerScore.h"
#include "traffic/TriggerStar.h"
#include "traffic/TriggerStarFont.h"
#include "traffic/Types.h"

namespace content {
namespace {

using engine::Vector3;
using namespace content::road;

void BuildSegment(engine::GameObject& segment, int mapId, int index) {
    engine::Transform& t = segment.transform();
    const float mid = kSegmentLength * 0.5f;

    // What shows of the road (asphalt, lines, verges, the barriers' faces) is one shared mesh.
    parts::AddMesh(t, "RoadSurface", RoadSegmentMesh(mapId),
                   parts::SharedMaterial("RoadSurface", {1, 1, 1}));
    // Barriers on both sides, tagged "Wall", solid.
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* wall =
            parts::AddChild(t, side < 0 ? "WallLeft" : "WallRight",
                            {side * (kHalfWidth + kWallThickness * 0.5f + 0.05f), 0, mid});
        wall->tag(std::string(Tag::Wall));
        parts::AddBoxCollider(*wall, {kWallThickness, kWallHeight, kSegmentLength},
                              {0, kWallHeight * 0.5f, 0}, false);
    }
    // The marker that moves this segment to the front once the player is half a segment past
    // its end, so road always remains behind the car. It spans far beyond the barriers (a car
    // off the road still crosses it) but starts just above them, so it never overlaps a
    // barrier and the physics world has no standing pair to report every step.
    engine::GameObject* marker =
        parts::AddChild(t, "NextRoadMarker", {0, 0, kSegmentLength + kMarkerAhead});
    parts::AddBoxCollider(*marker, {60, kMarkerHeight, 1},
                          {0, kWallHeight + 0.05f + kMarkerHeight * 0.5f, 0}, true);
    marker->AddComponent<TriggerNextRoad>();

    AddSegmentScenery(t, mapId, index);
}

engine::GameObject* AddVolume(engine::Transform& parent, const char* name, Vector3 position,
                              Vector3 size) {
    engine::GameObject* go = parts::AddChild(parent, name, position);
    parts::AddBoxCollider(*go, size, {0, size.y * 0.5f, 0}, true);
    return go;
}

}  // namespace

RoadBuild BuildRoad(engine::Transform* sceneRoot, int mapId) {
    engine::Engine::BuildBatch batch;
    RoadBuild out;
    out.laneWidth = kLaneWidth;
    out.playerStart = Vector3(kLanes[static_cast<int>(Way::Three)], 0, 0);

    engine::GameObject* root = engine::GameObject::Create("Road", sceneRoot);
    out.root = root;
    RoadSetting* setting = root->AddComponent<RoadSetting>();
    out.roadSetting = setting;
    setting->roadWay.assign(std::begin(kLanes), std::end(kLanes));
    setting->distance = kRingLength;
    setting->b = false;
    engine::GameObject* ring = parts::AddChild(root->transform(), "Ring");
    for (int i = 0; i < kSegments; ++i) {
        engine::GameObject* segment = parts::AddChild(
            ring->transform(), "Segment" + std::to_string(i), {0, 0, kStartZ + i * kSegmentLength});
        BuildSegment(*segment, mapId, i);
        setting->roads.push_back(segment);
    }

    // The spawn row: four spawn points, the two hide triggers and the time-gate spawner.
    const Vector3 start = out.playerStart;
    engine::GameObject* row = parts::AddChild(root->transform(), "SpawnParent",
                                              {start.x, start.y, start.z + kSpawnAhead});
    for (int lane = 0; lane < 4; ++lane) {
        engine::GameObject* point =
            AddVolume(row->transform(), ("SpawnCar" + std::to_string(lane)).c_str(),
                      {kLanes[lane] - start.x, 0, 0}, {kSpawnVolumeWidth, 3, kSpawnVolumeLength});
        point->AddComponent<SpawnCar>()->way = static_cast<Way>(lane);
    }
    // The hide triggers cover the asphalt up to the barriers, not the barriers themselves.
    const Vector3 hideSize{kHalfWidth * 2, 6, 6};
    AddVolume(row->transform(), "HideBehind", {-start.x, 0, -kSpawnAhead - kHideBehind}, hideSize)
        ->AddComponent<TriggerHideCar>();
    AddVolume(row->transform(), "HideAhead", {-start.x, 0, kHideAhead - kSpawnAhead}, hideSize)
        ->AddComponent<TriggerHideCar>();
    engine::GameObject* gates = parts::AddChild(row->transform(), "SpawnTime", {0, 0, kGateAhead});
    out.spawnTime = gates->AddComponent<SpawnTime>();
    out.spawnTime->addTime = TimeGateTemplate();
    out.spawnParent = row->AddComponent<SpawnParent>();

    // The near-miss volume; GameMgr keeps it on the player.
    engine::GameObject* score = engine::GameObject::Create("TriggerScoreCar", &root->transform());
    score->transform().position(start);
    parts::AddBoxCollider(*score, {kScoreVolumeWidth, 3, kScoreVolumeLength}, {0, 1.5f, 0}, true);
    auto* source = score->AddComponent<engine::AudioSource>();
    source->playOnAwake(false);
    out.triggerScore = score->AddComponent<TriggerScore>();

    engine::GameObject* pool = parts::AddChild(root->transform(), "TrafficPool");
    out.pool = pool->AddComponent<PoolW>();

    // Lane markers for a police car made at run time; it carries them 2 units behind itself.
    engine::GameObject* lanes = parts::AddChild(root->transform(), "PoliceLanes", {0, 0, start.z});
    out.roads = &lanes->transform();
    for (int lane = 0; lane < 4; ++lane)
        out.roadWay.push_back(&parts::AddChild(lanes->transform(), "Lane" + std::to_string(lane),
                                               {kLanes[lane], 0.6f, 0})
                                   ->transform());
    return out;
}

namespace {
engine::PrefabPtr SparkTemplate() {
    static const engine::PrefabPtr prefab =
        std::make_shared<engine::Prefab>("Sparks", [](engine::GameObject& root) {
            auto hot = parts::SharedMaterial("Sparks", {1, 0.8f, 0.3f}, {1, 0.7f, 0.2f});
            const Vector3 bits[] = {
                {0, 0.3f, 0}, {0.15f, 0.5f, 0.2f}, {-0.1f, 0.6f, -0.25f}, {0.05f, 0.8f, 0.1f}};
            for (const Vector3& p : bits)
                parts::AddBox(root.transform(), "Spark", {0.08f, 0.08f, 0.08f}, p, hot);
        });
    return prefab;
}
}  // namespace

engine::GameObject* AddFrontCrashZone(engine::Transform& parent, float carLength, float carWidth) {
    engine::Engine::BuildBatch batch;
    constexpr float kReach = 1.0f;  // how far ahead of the bumper the zone reaches
    constexpr float kDepth = 1.0f;  // how far back from the bumper
    engine::GameObject* zone = parts::AddChild(parent, "FrontCrashZone",
                                               {0, 0, carLength * 0.5f + (kReach - kDepth) * 0.5f});
    parts::AddBoxCollider(*zone, {carWidth * 0.8f, 1.2f, kReach + kDepth}, {0, 0.6f, 0}, true);
    zone->AddComponent<TriggerStarFont>();
    return zone;
}

void AddEffectTriggers(engine::Transform& carRoot, float carLength, float carWidth) {
    engine::Engine::BuildBatch batch;
    struct Spot {
        const char* name;
        Vector3 position, size;
    };
    const Spot spots[] = {
        {"SparksLeft", {-carWidth * 0.5f - 0.2f, 0, 0}, {0.4f, 1.0f, carLength * 0.9f}},
        {"SparksRight", {carWidth * 0.5f + 0.2f, 0, 0}, {0.4f, 1.0f, carLength * 0.9f}},
        {"SparksNose", {0, 0, carLength * 0.5f + 0.2f}, {carWidth * 0.9f, 1.0f, 0.4f}},
    };
    for (const Spot& s : spots) {
        engine::GameObject* go = parts::AddChild(carRoot, s.name, s.position);
        parts::AddBoxCollider(*go, s.size, {0, 0.5f, 0}, true);
        go->AddComponent<TriggerStar>()->prefab = SparkTemplate();
    }
}

}  // namespace content
