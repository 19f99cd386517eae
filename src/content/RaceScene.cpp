#include "content/RaceScene.h"

#include <string>

#include "content/CarModels.h"
#include "content/MapAtmosphere.h"
#include "content/RaceHud.h"
#include "content/RoadContent.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "race/Ads.h"
#include "race/GameContext.h"
#include "race/GamePlay.h"
#include "race/InputSystem.h"
#include "race/SoundManager.h"

namespace content {

void BuildRaceScene(int mapId) {
    using engine::GameObject;
    using engine::Vector3;

    // The bootstrap first: it creates the managers the rest of the scene reads.
    auto* ctx = GameObject::Create("GameContext")->AddComponent<GameContext>();
    ctx->prefabs = CarModels();
    ctx->ais = TrafficTemplates();

    // Before the race set-up, whose start stops the music this one starts.
    GameObject::Create("SoundManager")->AddComponent<SoundManager>()->ResDir = kSoundDir;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localEulerAngles({50.0f, -30.0f, 0});
    ApplyMapAtmosphere(mapId, *sun->AddComponent<engine::Light>());

    RegisterPoliceCar();
    RoadBuild road = BuildRoad(nullptr, mapId);

    // The driver input before the race set-up: each physics step moves the car first, and the
    // controller's bookkeeping then reads the step's own speed and position.
    auto* input = GameObject::Create("InputSystem")->AddComponent<InputSystem>();

    GameObject* setup = GameObject::Create("GamePlay");
    setup->transform().position(road.playerStart);
    auto* play = setup->AddComponent<GamePlay>();
    play->spawnParent = road.spawnParent;
    play->roads = road.roads;
    play->roadWay = road.roadWay;
    // The high follow mount: 7 above and 8.05 behind the car, looking down the road.
    GameObject* high = GameObject::Create("CameraFollow3");
    high->transform().position(road.playerStart + Vector3{0, 7.0f, -8.05f});
    high->transform().localEulerAngles({28.0f, 0, 0});
    play->CameraFollow3 = &high->transform();

    BuildRaceHud(nullptr, *input);

    // The ad front: rewarded and interstitial requests of this scene go through it.
    GameObject::Create("Ads")->AddComponent<Ads>();
}

void RegisterRaceScenes() {
    engine::Engine& e = engine::Engine::Get();
    RegisterRaceSounds();
    RegisterPoliceCar();
    for (int map = 0; map < kRaceMaps; ++map) {
        const std::string name = "Play" + std::to_string(map);
        if (!e.IsSceneRegistered(name))
            e.RegisterScene(map + 1, name, [map] { BuildRaceScene(map); });
    }
}

}  // namespace content
