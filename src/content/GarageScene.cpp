#include "content/GarageScene.h"

#include "content/CarModels.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "race/Ads.h"
#include "race/GameContext.h"

namespace content {

void BuildGarageScene() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag("MainCamera");
    camera->transform().localPosition({0, 2.2f, -7});
    camera->transform().localEulerAngles({12, 0, 0});
    camera->AddComponent<engine::Camera>();

    engine::GameObject* light = engine::GameObject::Create("Directional Light");
    light->transform().localEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>();

    engine::GameObject* bootstrap = engine::GameObject::Create("GameContext");
    auto* context = bootstrap->AddComponent<GameContext>();
    context->prefabs = CarModels();

    // The ad front starts the kit (once per process) when the scene starts.
    engine::GameObject::Create("Ads")->AddComponent<Ads>();
}

void RegisterGarageScene() {
    engine::Engine& engine = engine::Engine::Get();
    if (!engine.IsSceneRegistered(kGarageSceneName))
        engine.RegisterScene(kGarageSceneIndex, kGarageSceneName, &BuildGarageScene);
}

}  // namespace content
