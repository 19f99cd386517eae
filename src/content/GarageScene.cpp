#include "content/GarageScene.h"

#include "content/CarModels.h"
#include "content/GarageParts.h"
#include "content/GarageUi.h"
#include "content/LoadingCover.h"
#include "content/MapAtmosphere.h"
#include "content/PartnerAdsContent.h"
#include "content/Shapes.h"
#include "content/Sounds.h"
#include "content/Turntable.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIFactory.h"
#include "race/Ads.h"
#include "race/GameContext.h"
#include "race/SoundManager.h"
#include "rewards/Sign.h"
#include "screens/CarsViewPresenter.h"
#include "screens/LoadingView.h"
#include "screens/MapViewPresenter.h"
#include "screens/MenuViewPresenter.h"
#include "screens/MessageWindow.h"
#include "screens/PopularizeViewPresenter.h"
#include "screens/SetViewPresenter.h"
#include "screens/ShareViewPresenter.h"

namespace content {

namespace {

engine::MaterialPtr FlatMaterial(const char* name, engine::Color color) {
    return std::make_shared<engine::Material>(name, color);
}

// The showroom: floor, a round platform and the turning anchor the garage puts the car on.
engine::Transform& BuildShowroom() {
    engine::GameObject* container = engine::GameObject::Create("carContatiner");
    engine::GameObject* floor = engine::GameObject::Create("Floor", &container->transform());
    floor->transform().localPosition({0, -0.25f, 4});
    floor->transform().localScale({40, 0.3f, 30});
    floor->AddComponent<engine::MeshRenderer>(UnitBox(),
                                              FlatMaterial("GarageFloor", {0.16f, 0.17f, 0.2f, 1}));
    // A twelve-sided platform from three turned slabs.
    static const engine::MaterialPtr platform =
        FlatMaterial("GaragePlatform", {0.32f, 0.34f, 0.4f, 1});
    const engine::Vector3 centre{-1.6f, 0, 0.5f};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slab = engine::GameObject::Create("Platform", &container->transform());
        slab->transform().localPosition({centre.x, -0.08f, centre.z});
        slab->transform().localEulerAngles({0, 30.0f * i, 0});
        slab->transform().localScale({5.4f, 0.16f, 5.4f});
        slab->AddComponent<engine::MeshRenderer>(UnitBox(), platform);
    }
    engine::GameObject* carPos = engine::GameObject::Create("CarPos", &container->transform());
    carPos->transform().localPosition(centre);
    carPos->transform().localEulerAngles({0, 210, 0});
    carPos->AddComponent<Turntable>();
    carPos->SetActive(false);
    return carPos->transform();
}

// Scene controls that open panels no screen opens in code.
void BindSceneControls(engine::Transform& canvas, Sign* sign) {
    auto bind = [&](const char* path, std::function<void()> action) {
        if (engine::Transform* t = canvas.Find(path))
            if (auto* button = t->gameObject().GetComponent<engine::Button>())
                button->onClick.AddListener(std::move(action));
    };
    engine::Ref<Sign> signRef(sign);
    bind("CarsViewPresenter/CarsPanel/btnDaily", [signRef] {
        if (signRef)
            signRef->ShowSign();
    });
    bind("MenuViewPresenter/MenuPanel/btnOurGames", [] {
        if (ShareViewPresenter::Instance)
            ShareViewPresenter::Instance->ShowPanelAndMore();
    });
    bind("MenuViewPresenter/MenuPanel/btnQuit", [] {
        if (ShareViewPresenter::Instance)
            ShareViewPresenter::Instance->ShowPanel();
    });
    bind("MenuViewPresenter/MenuPanel/btnFeatured", [] {
        if (PopularizeViewPresenter::Instance)
            PopularizeViewPresenter::Instance->ShowPanel();
    });
}

}  // namespace

void BuildGarageScene() {
    ApplyGarageAtmosphere();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag("MainCamera");
    camera->transform().localPosition({0, 2.2f, -7});
    camera->transform().localEulerAngles({12, 0, 0});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.09f, 0.1f, 0.13f, 1};
    cam->minAspect = 16.0f / 9.0f;  // a narrower screen still shows the whole car

    engine::GameObject* light = engine::GameObject::Create("Directional Light");
    light->transform().localEulerAngles({50, -30, 0});
    light->AddComponent<engine::Light>();

    engine::GameObject* bootstrap = engine::GameObject::Create("GameContext");
    auto* context = bootstrap->AddComponent<GameContext>();
    context->prefabs = CarModels();

    // Music and the interface sounds of the menu.
    engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>()->ResDir = kSoundDir;

    // The ad front starts the kit (once per process) when the scene starts.
    engine::GameObject::Create("Ads")->AddComponent<Ads>();
    // The legacy partner-ads layer, kept across scene loads from the first menu on.
    BuildPartnerAds();

    engine::Transform& carPos = BuildShowroom();
    engine::GameObject* carContatiner = &carPos.parent()->gameObject();

    // Screens, dialogs, the toast and the loading cover, each layer on its own canvas.
    engine::Canvas* screens = garageui::ScreenCanvas("Canvas", 0);
    engine::Canvas* dialogs = garageui::ScreenCanvas("DialogCanvas", 10);
    engine::Canvas* toasts = garageui::ScreenCanvas("MessageCanvas", 40);

    MessageWindow* messageWindow = garage::BuildMessageWindow(toasts->transform());
    LoadingView* loading = BuildLoadingCanvas();
    // The map screen's own cover, shown just before the race scene loads.
    engine::GameObject* load = BuildCoverObject("load", loading->transform());
    garage::BuildMenu(screens->transform(), messageWindow);
    garage::BuildCars(screens->transform(), carPos);
    garage::BuildMap(screens->transform(), carContatiner, load);
    garage::BuildSettings(dialogs->transform());
    garage::BuildShare(dialogs->transform());
    garage::BuildPopularize(dialogs->transform());
    Sign* sign = garage::BuildSign(dialogs->transform());
    BindSceneControls(screens->transform(), sign);
    // Reads the sign-in progress and hides the panel: once per load of the menu scene.
    sign->Init();
}

void RegisterGarageScene() {
    engine::Engine& engine = engine::Engine::Get();
    if (!engine.IsSceneRegistered(kGarageSceneName))
        engine.RegisterScene(kGarageSceneIndex, kGarageSceneName, &BuildGarageScene);
}

}  // namespace content
