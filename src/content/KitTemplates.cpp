#include "content/KitTemplates.h"

#include <memory>

#include "content/ConsentTemplates.h"
#include "content/SelfAdsPictures.h"
#include "kit/tools/SdkLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Placement;

const Color kDim{0, 0, 0, 0.7f};
const Color kPanel{0.12f, 0.13f, 0.16f, 0.96f};
const Color kAccent{0.95f, 0.35f, 0.15f, 1};

void MakeCanvas(engine::GameObject& root, int order, bool portrait) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->Stretch();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    canvas->referenceResolution = portrait ? Vector2{720, 1280} : Vector2{1280, 720};
}

void MakeButtonRoot(engine::GameObject& root, Vector2 size) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    auto* img = root.AddComponent<engine::Image>();
    img->color = kPanel;
    root.AddComponent<engine::Button>();
}

engine::Button* ButtonWithPicture(const char* name, engine::Transform& parent, const Placement& at,
                                  const char* pictureName) {
    engine::Button* b = engine::ui::CreateButton(name, parent, at);
    engine::ui::CreateImage(pictureName, b->transform(), Placement::Stretch(6))->raycastTarget =
        false;
    return b;
}

engine::Button* CloseButton(const char* name, engine::Transform& parent, const Placement& at) {
    engine::Button* b = engine::ui::CreateButton(name, parent, at, "X");
    b->GetComponent<engine::Image>()->color = kAccent;
    return b;
}

void BuildMorePanel(engine::Transform& canvas, const char* name, bool portrait) {
    auto* panel = engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, kDim);
    const Vector2 bg = portrait ? Vector2{640, 1000} : Vector2{1100, 600};
    auto* imgBg = engine::ui::CreateImage("ImgBg", panel->transform(),
                                          Placement::At({0.5f, 0.5f}, {0, 0}, bg), nullptr, kPanel);
    const Vector2 big = portrait ? Vector2{560, 300} : Vector2{500, 260};
    const Vector2 p1 = portrait ? Vector2{0, 250} : Vector2{-265, 60};
    const Vector2 p2 = portrait ? Vector2{0, -100} : Vector2{265, 60};
    ButtonWithPicture("BtnGame1", imgBg->transform(), Placement::At({0.5f, 0.5f}, p1, big), "Img");
    ButtonWithPicture("BtnGame2", imgBg->transform(), Placement::At({0.5f, 0.5f}, p2, big), "Img");
    engine::ui::CreateButton("BtnExit", imgBg->transform(),
                             Placement::At({0.5f, 0}, {0, 60}, {260, 80}), "Quit Game");
    ButtonWithPicture("BtnSelfAd", panel->transform(), Placement::At({0, 1}, {40, -40}, {140, 140}),
                      "ImgIcon");
    CloseButton("BtnClose", panel->transform(), Placement::At({1, 1}, {-30, -30}, {70, 70}));
    panel->gameObject().SetActive(false);
}

void BuildFullPanel(engine::Transform& canvas, const char* name, bool portrait) {
    auto* panel = engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, kPanel);
    auto* imgBg = engine::ui::CreateElement("ImgBg", panel->transform(), Placement::Stretch(40));
    const Vector2 big = portrait ? Vector2{620, 460} : Vector2{560, 420};
    const Vector2 p1 = portrait ? Vector2{0, 260} : Vector2{-300, 0};
    const Vector2 p2 = portrait ? Vector2{0, -260} : Vector2{300, 0};
    ButtonWithPicture("BtnGame1", imgBg->transform(), Placement::At({0.5f, 0.5f}, p1, big), "Img");
    ButtonWithPicture("BtnGame2", imgBg->transform(), Placement::At({0.5f, 0.5f}, p2, big), "Img");
    ButtonWithPicture("BtnSelfAd", panel->transform(), Placement::At({0, 1}, {30, -30}, {120, 120}),
                      "ImgIcon");

    auto* countDown =
        engine::ui::CreateImage("ImgCountDown", panel->transform(),
                                Placement::At({1, 1}, {-130, -30}, {80, 80}), nullptr, kDim);
    auto* ringBg = engine::ui::CreateImage("ImgCountDownBg", countDown->transform(),
                                           Placement::Stretch(), nullptr, Color{1, 1, 1, 0.2f});
    auto* ring = engine::ui::CreateImage("ImgCountDown", ringBg->transform(), Placement::Stretch(),
                                         nullptr, Color::white());
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    engine::ui::CreateText("TxtCountDown", countDown->transform(), Placement::Stretch(), "5", 32);

    CloseButton("BtnClose", panel->transform(), Placement::At({1, 1}, {-30, -30}, {70, 70}));
    engine::ui::CreateImage("CloseDisable", panel->transform(),
                            Placement::At({1, 1}, {-30, -30}, {70, 70}), nullptr,
                            Color{0.3f, 0.3f, 0.3f, 1});

    auto* confirm = engine::ui::CreateImage("ImgConfirmWindow", panel->transform(),
                                            Placement::Stretch(), nullptr, kDim);
    auto* box =
        engine::ui::CreateImage("ImgBg", confirm->transform(),
                                Placement::At({0.5f, 0.5f}, {0, 0}, {600, 300}), nullptr, kPanel);
    engine::ui::CreateText("TxtConfirm", box->transform(),
                           Placement::At({0.5f, 1}, {0, -70}, {560, 100}),
                           "Leave now and lose the reward?", 30);
    engine::ui::CreateButton("BtnResume", box->transform(),
                             Placement::At({0.5f, 0}, {-140, 60}, {220, 80}), "Keep watching");
    engine::ui::CreateButton("BtnClose", box->transform(),
                             Placement::At({0.5f, 0}, {140, 60}, {220, 80}), "Leave");
    confirm->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
}

void BuildFullCenterPanel(engine::Transform& canvas, const char* name, bool portrait) {
    auto* panel = engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, kDim);
    const Vector2 size = portrait ? Vector2{640, 900} : Vector2{900, 600};
    engine::Button* game = engine::ui::CreateButton("BtnGame1", panel->transform(),
                                                    Placement::At({0.5f, 0.5f}, {0, 0}, size));
    game->GetComponent<engine::Image>()->color = kPanel;
    engine::ui::CreateImage("Img", game->transform(),
                            Placement::At({0.5f, 1}, {0, -20}, {size.x - 40, size.y * 0.6f}))
        ->raycastTarget = false;
    engine::ui::CreateImage("ImgIcon", game->transform(),
                            Placement::At({0, 0}, {30, 30}, {140, 140}))
        ->raycastTarget = false;
    engine::ui::CreateText("TxtName", game->transform(),
                           Placement::At({0, 0}, {200, 70}, {size.x - 230, 80}), "", 40);
    CloseButton("BtnClose", game->transform(), Placement::At({1, 1}, {-10, -10}, {70, 70}));
    panel->gameObject().SetActive(false);
}

void Register(const std::string& path, engine::Prefab::Builder build) {
    engine::Resources::RegisterPrefab(path,
                                      std::make_shared<engine::Prefab>(path, std::move(build)));
}

}  // namespace

void RegisterKitTemplates() {
    Register("SdkLoading", [](engine::GameObject& root) {
        MakeCanvas(root, 1000, false);
        auto* dim = engine::ui::CreateImage("ImgLoading", root.transform(), Placement::Stretch(),
                                            nullptr, kDim);
        dim->gameObject().AddComponent<engine::Button>();
        engine::ui::CreateText("TxtLoading", dim->transform(),
                               Placement::At({0.5f, 0.5f}, {0, -120}, {600, 60}), "Loading...", 36);
        auto* ring = engine::ui::CreateImage("ImgLoadBg", dim->transform(),
                                             Placement::At({0.5f, 0.5f}, {0, 20}, {120, 120}),
                                             nullptr, Color{1, 1, 1, 0.15f});
        engine::ui::CreateImage("ImgLoad", ring->transform(),
                                Placement::At({0.5f, 1}, {0, -10}, {24, 24}), nullptr, kAccent);
        auto* overlay = root.AddComponent<QorinSDK::Tools::SdkLoading>();
        engine::Ref<QorinSDK::Tools::SdkLoading> ref(overlay);
        dim->gameObject().GetComponent<engine::Button>()->onClick.AddListener([ref] {
            if (auto* o = ref.get())
                o->ClickHide();
        });
    });
    Register("SelfAds/BtnIconSelfAds", [](engine::GameObject& root) {
        MakeButtonRoot(root, {120, 150});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0.5f, 1}, {0, -5}, {110, 110}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0.5f, 0}, {0, 16}, {120, 28}), "", 16);
    });
    Register("SelfAds/BtnBannerSelfAds1", [](engine::GameObject& root) {
        MakeButtonRoot(root, {640, 100});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0, 0.5f}, {50, 0}, {90, 90}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0, 0.5f}, {330, 0}, {440, 60}), "", 32);
    });
    Register("SelfAds/BtnBannerSelfAds2", [](engine::GameObject& root) {
        MakeButtonRoot(root, {600, 500});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0.5f, 1}, {0, -10}, {580, 400}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0.5f, 0}, {0, 45}, {560, 60}), "", 32);
    });
    for (bool portrait : {false, true}) {
        const std::string suffix = portrait ? "V" : "H";
        Register("SelfAds/BannerSelfAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 500, portrait);
            engine::ui::CreateElement("Panel", root.transform(), Placement::Stretch());
        });
        Register("SelfAds/MoreAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 600, portrait);
            BuildMorePanel(root.transform(),
                           portrait ? "MoreSelfAdsPanelVertical" : "MoreSelfAdsPanelHorizontal",
                           portrait);
        });
        Register("SelfAds/FullAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 700, portrait);
            BuildFullPanel(root.transform(),
                           portrait ? "FullSelfAdsPanelVertical" : "FullSelfAdsPanelHorizontal",
                           portrait);
            BuildFullCenterPanel(
                root.transform(),
                portrait ? "FullCenterSelfAdsPanelVertical" : "FullCenterSelfAdsPanelHorizontal",
                portrait);
        });
    }
}

void RegisterKitContent() {
    RegisterSelfAdsPictures();
    RegisterKitTemplates();
    RegisterConsentTemplates();
}

}  // namespace content
