#include "content/RaceHud.h"

#include <string>

#include "content/GarageUi.h"
#include "content/LoadingCover.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "race/InputSystem.h"
#include "race/SteeringWheel.h"
#include "screens/GameInfoViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/OverViewPresenter.h"
#include "screens/PauseViewPresenter.h"
#include "screens/RaceKeys.h"
#include "screens/UIGameStart.h"

namespace content {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using engine::ui::Placement;
namespace ui = engine::ui;

Placement At(Vector2 anchor, Vector2 offset, Vector2 size) {
    return Placement::At(anchor, offset, size);
}

Transform& Group(const char* name, Transform& parent, const Placement& at = Placement::Stretch()) {
    return ui::CreateElement(name, parent, at)->transform();
}

// The screen component sits on an object that stays active; its panel is a child.
template <class Screen>
Screen* AddScreen(const char* name, Transform& canvas, Transform*& panel) {
    Transform& holder = Group(name, canvas);
    auto* screen = holder.gameObject().AddComponent<Screen>();
    panel = &Group((std::string(name) + "Panel").c_str(), holder);
    screen->UIGameObject = &panel->gameObject();
    return screen;
}

engine::Button* Held(const char* name, Transform& parent, const Placement& at, const char* label) {
    return ui::CreateButton(name, parent, at, label);
}

void BuildControls(Transform& canvas, InputSystem& input) {
    Transform* panel = nullptr;
    auto* view = AddScreen<GameViewPresenter>("GameView", canvas, panel);
    // Keyboard and controller drive through the same controls (on the canvas, which stays
    // active while the pause screen is up, so Escape also resumes).
    canvas.gameObject().AddComponent<RaceKeys>();

    // Wheel layout: the on-screen wheel on the left, pedals on the right.
    Transform& wheelGroup = Group("WheelControls", *panel);
    auto* wheelImage =
        ui::CreateImage("SteeringWheel", wheelGroup, At({0, 0}, {60, 60}, {260, 260}), nullptr,
                        Color{0.2f, 0.2f, 0.2f, 0.7f});
    auto* wheel = wheelImage->gameObject().AddComponent<SteeringWheel>();
    wheel->UI_Element = wheelImage;
    wheel->f = 1.0f;
    view->btnBrakeW = Held("btnBrakeW", wheelGroup, At({1, 0}, {-260, 40}, {150, 150}), "BRAKE");
    view->btnThrottleW = Held("btnThrottleW", wheelGroup, At({1, 0}, {-60, 40}, {150, 180}), "GAS");

    // Button layout: arrows on the left, pedals on the right.
    Transform& arrowGroup = Group("ArrowControls", *panel);
    view->btnSteerLeft = Held("btnSteerLeft", arrowGroup, At({0, 0}, {40, 40}, {150, 150}), "<");
    view->btnSteerRight = Held("btnSteerRight", arrowGroup, At({0, 0}, {220, 40}, {150, 150}), ">");
    view->btnThrottleA = Held("btnThrottleA", arrowGroup, At({1, 0}, {-60, 40}, {150, 180}), "GAS");
    // The pedal is recognised by this object name.
    view->btnBrakeA = Held("btnBrakeA1", arrowGroup, At({1, 0}, {-260, 40}, {150, 150}), "BRAKE");

    // Tilt layout: pedals only.
    Transform& tiltGroup = Group("TiltControls", *panel);
    view->btnBrakeG = Held("btnBrakeG", tiltGroup, At({0, 0}, {60, 40}, {170, 170}), "BRAKE");
    view->btnThrottleG = Held("btnThrottleG", tiltGroup, At({1, 0}, {-60, 40}, {170, 190}), "GAS");

    view->btnFull = Held("btnFull", *panel, At({1, 0}, {-60, 260}, {130, 130}), "BOOST");
    auto* gaugeBack = ui::CreateImage("imgFullBack", *panel, At({1, 0}, {-210, 300}, {24, 200}),
                                      nullptr, Color{0, 0, 0, 0.5f});
    view->imgFull = ui::CreateImage("imgFull", gaugeBack->transform(), Placement::Stretch(2),
                                    nullptr, Color{0.2f, 0.6f, 1, 1});
    view->imgFull->type = engine::Image::Type::Filled;
    view->imgFull->fillMethod = engine::Image::FillMethod::Vertical;
    view->btnHorn = ui::CreateButton("btnHorn", *panel, At({1, 1}, {-200, -30}, {90, 70}), "HORN");
    view->btnCamera =
        ui::CreateButton("btnCamera", *panel, At({1, 1}, {-100, -30}, {90, 70}), "CAM");
    view->btnPause = ui::CreateButton("btnPause", *panel, At({1, 1}, {-20, -30}, {70, 70}), "II");

    input.steeringWheel = wheel;
    input.wControll = &wheelGroup.gameObject();
    input.aControll = &arrowGroup.gameObject();
    input.gControll = &tiltGroup.gameObject();
}

void BuildReadouts(Transform& canvas) {
    Transform* panel = nullptr;
    auto* info = AddScreen<GameInfoViewPresenter>("GameInfo", canvas, panel);
    auto* dial = ui::CreateImage("imgSpeed", *panel, At({0.5f, 0}, {0, 20}, {220, 220}), nullptr,
                                 Color{0, 0, 0, 0.4f});
    info->imgSpeed = dial;
    info->imgIndic =
        ui::CreateImage("imgIndic", dial->transform(), At({0.5f, 0.5f}, {0, 0}, {8, 100}), nullptr,
                        Color{1, 0.3f, 0.1f, 1});
    info->imgIndic->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    info->txtCurrentSpeed = ui::CreateText("txtCurrentSpeed", dial->transform(),
                                           At({0.5f, 0.5f}, {0, -40}, {160, 50}), "00", 40);
    info->txtCurrentGear = ui::CreateText("txtCurrentGear", dial->transform(),
                                          At({0.5f, 0.5f}, {0, -80}, {60, 30}), "1", 24);
    info->txtScore =
        ui::CreateText("txtScore", *panel, At({0.5f, 1}, {0, -30}, {300, 50}), "0", 40);
    info->txtPassScore =
        ui::CreateText("txtPassScore", *panel, At({0.5f, 1}, {0, -80}, {200, 40}), "+5", 28);
    info->txtPassScore->gameObject().SetActive(false);
    info->imgHighSpeed = ui::CreateImage("imgHighSpeed", *panel, At({0, 1}, {20, -120}, {220, 50}),
                                         nullptr, Color{1, 0.5f, 0, 0.8f});
    info->txtHighSpeed = ui::CreateText("txtHighSpeed", info->imgHighSpeed->transform(),
                                        Placement::Stretch(), "0", 28);
    info->imgHighSpeed->gameObject().SetActive(false);
    info->imgTime = ui::CreateImage("imgTime", *panel, At({0, 1}, {20, -20}, {180, 70}), nullptr,
                                    Color::clear());
    info->imgTimeBg = ui::CreateImage("imgTimeBg", info->imgTime->transform(), Placement::Stretch(),
                                      nullptr, Color::white());
    info->txtTime =
        ui::CreateText("txtTime", info->imgTime->transform(), Placement::Stretch(), "60", 40);
    info->txtTime->color = Color::black();
    info->txtDis = ui::CreateText("txtDis", *panel, At({1, 1}, {-20, -120}, {200, 40}), "", 24);
}

void BuildCountDown(Transform& canvas) {
    Transform& holder = Group("GameStart", canvas);
    auto* start = holder.gameObject().AddComponent<UIGameStart>();
    start->g1 =
        &ui::CreateText("g1", holder, At({0.5f, 0.5f}, {0, 0}, {300, 200}), "3", 160)->gameObject();
    start->g2 =
        &ui::CreateText("g2", holder, At({0.5f, 0.5f}, {0, 0}, {300, 200}), "2", 160)->gameObject();
    start->g3 =
        &ui::CreateText("g3", holder, At({0.5f, 0.5f}, {0, 0}, {300, 200}), "1", 160)->gameObject();
}

engine::Text* Row(Transform& parent, const char* name, const char* caption, float y) {
    ui::CreateText(std::string(name) + "Caption", parent, At({0.5f, 1}, {-120, y}, {220, 40}),
                   caption, 26);
    return ui::CreateText(name, parent, At({0.5f, 1}, {120, y}, {220, 40}), "0", 26);
}

void BuildPause(Transform& canvas) {
    Transform* panel = nullptr;
    auto* pause = AddScreen<PauseViewPresenter>("Pause", canvas, panel);
    ui::CreateImage("Shade", *panel, Placement::Stretch(), nullptr, Color{0, 0, 0, 0.6f});
    pause->imgPause = ui::CreateImage("imgPause", *panel, At({0.5f, 0.5f}, {0, 0}, {600, 500}),
                                      nullptr, Color{0.1f, 0.1f, 0.15f, 0.95f});
    Transform& page = pause->imgPause->transform();
    ui::CreateText("Title", page, At({0.5f, 1}, {0, -40}, {400, 60}), "PAUSED", 44);
    pause->txtScore = Row(page, "txtScore", "Score", -110);
    pause->txtDistance = Row(page, "txtDistance", "Distance", -160);
    pause->txtMiss = Row(page, "txtMiss", "Near misses", -210);
    pause->txtHightSpeed = Row(page, "txtHightSpeed", "High speed", -260);
    pause->btnResume =
        ui::CreateButton("btnResume", page, At({0.5f, 0}, {-200, 60}, {160, 70}), "RESUME");
    pause->btnRestart =
        ui::CreateButton("btnRestart", page, At({0.5f, 0}, {0, 60}, {160, 70}), "RESTART");
    pause->btnQuit = ui::CreateButton("btnQuit", page, At({0.5f, 0}, {200, 60}, {160, 70}), "QUIT");
    pause->btnShowSet =
        ui::CreateButton("btnShowSet", page, At({1, 1}, {-20, -20}, {70, 70}), "SET");

    pause->imgSet = ui::CreateImage("imgSet", *panel, At({0.5f, 0.5f}, {0, 0}, {600, 500}), nullptr,
                                    Color{0.1f, 0.15f, 0.1f, 0.95f});
    Transform& set = pause->imgSet->transform();
    pause->btnSound =
        ui::CreateButton("btnSound", set, At({0.5f, 1}, {-120, -80}, {200, 60}), "SOUND");
    pause->txtSound =
        ui::CreateText("txtSound", set, At({0.5f, 1}, {120, -80}, {200, 60}), "On", 28);
    pause->btnMirrors =
        ui::CreateButton("btnMirrors", set, At({0.5f, 1}, {-120, -160}, {200, 60}), "MIRRORS");
    pause->txtMirrors =
        ui::CreateText("txtMirrors", set, At({0.5f, 1}, {120, -160}, {200, 60}), "Off", 28);
    pause->dropCamera = ui::CreateDropdown("dropCamera", set, At({0.5f, 1}, {0, -240}, {360, 60}),
                                           {"Chase", "Far chase", "High", "Cockpit"});
    pause->dropControl = ui::CreateDropdown("dropControl", set, At({0.5f, 1}, {0, -320}, {360, 60}),
                                            {"Tilt", "Buttons", "Steering wheel"});
    pause->btnCloseSet =
        ui::CreateButton("btnCloseSet", set, At({1, 1}, {-20, -20}, {70, 70}), "X");
    pause->imgSet->gameObject().SetActive(false);
    // The cross-promotion banner (300 x 250 units, hung from the top of "Ads") goes left of
    // the pause window, so it never covers the run's figures.
    ui::CreateElement("Ads", *panel, At({0, 1}, {10, -60}, {320, 260}));
    panel->gameObject().SetActive(false);
}

void BuildGameOver(Transform& canvas) {
    Transform* panel = nullptr;
    auto* over = AddScreen<OverViewPresenter>("Over", canvas, panel);
    ui::CreateImage("Shade", *panel, Placement::Stretch(), nullptr, Color{0, 0, 0, 0.6f});
    over->imgBroken = ui::CreateImage("imgBroken", *panel, At({0.5f, 1}, {0, -20}, {300, 120}),
                                      nullptr, Color{0.8f, 0.1f, 0.1f, 0.9f});
    ui::CreateText("Crashed", over->imgBroken->transform(), Placement::Stretch(), "CRASHED", 48);

    over->imgCrashed = ui::CreateImage("imgCrashed", *panel, At({0.5f, 0.5f}, {0, 0}, {560, 300}),
                                       nullptr, Color{0.1f, 0.1f, 0.15f, 0.95f});
    Transform& offer = over->imgCrashed->transform();
    ui::CreateText("Offer", offer, At({0.5f, 1}, {0, -60}, {500, 60}), "CONTINUE?", 40);
    over->btnFree =
        ui::CreateButton("btnFree", offer, At({0.5f, 0}, {-120, 60}, {200, 80}), "WATCH AD");
    over->btnCancel =
        ui::CreateButton("btnCancel", offer, At({0.5f, 0}, {120, 60}, {200, 80}), "NO");
    over->imgCrashed->gameObject().SetActive(false);

    over->imgOver = ui::CreateImage("imgOver", *panel, At({0.5f, 0.5f}, {0, -40}, {620, 520}),
                                    nullptr, Color{0.1f, 0.1f, 0.15f, 0.95f});
    Transform& results = over->imgOver->transform();
    over->txtScore = Row(results, "txtScore", "Score", -40);
    over->txtCoins = Row(results, "txtCoins", "Coins", -90);
    over->txtHightScore = Row(results, "txtHightScore", "Best", -140);
    over->txtDistance = Row(results, "txtDistance", "Distance", -190);
    over->txtMiss = Row(results, "txtMiss", "Near misses", -240);
    over->txtHighSpeed = Row(results, "txtHighSpeed", "High speed", -290);
    over->btnMenu =
        ui::CreateButton("btnMenu", results, At({0.5f, 0}, {-150, 50}, {180, 70}), "MENU");
    over->btnRestart =
        ui::CreateButton("btnRestart", results, At({0.5f, 0}, {50, 50}, {180, 70}), "RESTART");
    over->btnRate = ui::CreateButton("btnRate", results, At({1, 0}, {-20, 140}, {90, 60}), "RATE");
    over->btnShare =
        ui::CreateButton("btnShare", results, At({1, 0}, {-120, 140}, {90, 60}), "SHARE");
    over->btnRank = ui::CreateButton("btnRank", results, At({0, 0}, {20, 140}, {90, 60}), "RANK");
    over->btnLevel =
        ui::CreateButton("btnLevel", results, At({0, 0}, {120, 140}, {90, 60}), "LEVEL");
    over->imgOver->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
}

}  // namespace

void BuildRaceHud(Transform* sceneRoot, InputSystem& input) {
    engine::Canvas* canvas = garageui::ScreenCanvas("RaceCanvas", 10);
    Transform& root = canvas->transform();
    if (sceneRoot)
        root.SetParent(sceneRoot, false);
    BuildReadouts(root);
    BuildControls(root, input);
    BuildCountDown(root);
    BuildPause(root);
    BuildGameOver(root);
    // The cover the pause screen shows before it leaves the race.
    BuildLoadingCanvas(sceneRoot);
    // The menu's button look for every plain button of the race panels.
    garageui::StyleButtons(root);
}

}  // namespace content
