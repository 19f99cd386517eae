/*
 * Builds the race canvas in code: read-outs, touch controls, the start count, the pause and
 * settings windows and the results. BuildRaceHud runs the builders in turn, and each one creates
 * its elements, then stores pointers to them in the fields of a screen component, which works with
 * them from there. HudParts carries the rectangles of the first two screens on to BuildGameOver,
 * so those must be built before it. The order also sets the layering, since later elements are
 * drawn over earlier ones.
 */
#include "content/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ControlsPage.h"
#include "content/GarageUi.h"
#include "content/HudEffects.h"
#include "content/HudPictures.h"
#include "content/LoadingCover.h"
#include "content/SpeedFeel.h"
#include "content/Theme.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "race/InputSystem.h"
#include "race/SteeringWheel.h"
#include "screens/ControlsViewPresenter.h"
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
namespace theme = content::theme;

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
    // For "Pause" the holder is named "Pause" and its child "PausePanel". The caller draws into
    // the panel returned through the reference, and the screen gets the same object as
    // UIGameObject, so hiding it leaves the component running on the holder.
    panel = &Group((std::string(name) + "Panel").c_str(), holder);
    screen->UIGameObject = &panel->gameObject();
    return screen;
}

// Adds the alignment that garageui::Label takes no argument for; the defaults give small, muted,
// centred text.
engine::Text* Caption(const std::string& name, Transform& parent, const Placement& at,
                      const std::string& text, int size = theme::kFontCaption,
                      Color color = theme::kMuted, bool bold = false,
                      engine::Text::Align align = engine::Text::Align::MiddleCenter) {
    engine::Text* t = garageui::Label(name, parent, at, text, size, color, bold);
    t->alignment = align;
    return t;
}

// With no texture the plate is a plain coloured shape. It is no raycast target, so a touch on it
// passes through to whatever lies below.
engine::Image* Plate(const char* name, Transform& parent, const Placement& at,
                     Color color = theme::kHudPlate, float radius = theme::kRadius) {
    engine::Image* plate = ui::CreateImage(name, parent, at, nullptr, color);
    plate->cornerRadius = radius;
    plate->raycastTarget = false;
    return plate;
}

// A race control: a rounded, see-through face with a white icon; darker while pressed.
engine::Button* Control(const char* name, Transform& parent, const Placement& at,
                        const engine::TexturePtr& icon, float iconShare = 0.62f,
                        Color iconColor = theme::kText) {
    engine::Button* b = ui::CreateButton(name, parent, at);
    auto* face = b->GetComponent<engine::Image>();
    face->color = theme::kHudControl;
    // A square control gets the round radius; for other shapes the factor is 0, and that 0 is the
    // sign for the next step to use a milder rounding. The 150 x 150 brake is therefore round, the
    // 160 x 190 throttle a rounded plate.
    face->cornerRadius = theme::kRoundRadius * (at.size.x == at.size.y ? 1.0f : 0.0f);
    if (face->cornerRadius == 0)
        face->cornerRadius = theme::kRadius * 2;
    b->colors.pressedColor = {2.2f, 2.2f, 2.2f, 1.6f};  // presses light the dark face up
    b->colors.disabledColor = theme::kDisabledTint;
    // The icon is square and sized from the shorter side, so it fits in a tall control: 160 x 190
    // at a share of 0.62 gives about 99.
    const float side = std::min(at.size.x, at.size.y) * iconShare;
    auto* image = ui::CreateImage("Icon", b->transform(), At({0.5f, 0.5f}, {0, 0}, {side, side}),
                                  icon, iconColor);
    // Touches must land on the button's own face, not on the icon in front of it.
    image->raycastTarget = false;
    return b;
}

// Filled in by BuildReadouts and BuildControls and read by BuildGameOver. Both stay null until
// then, so calling the builders in another order would hand null to HudUnderPanel.
struct HudParts {
    engine::RectTransform* controls = nullptr;
    engine::RectTransform* readouts = nullptr;
};

// The speedometer sits in the lower-left corner, clear of the car; the boost gauge (a controls
// panel element) rings its rim.
const Placement kDial = Placement::At({0, 0}, {16, 16}, {210, 210});

// Builds the driving controls once per steering layout, plus the buttons the layouts share, then
// hands the three layout groups to the input system. The view's fields name each button apart,
// with the suffix W, A or G telling the layout.
void BuildControls(Transform& canvas, InputSystem& input, HudParts& parts) {
    Transform* panel = nullptr;
    auto* view = AddScreen<GameViewPresenter>("GameView", canvas, panel);
    // This is the rectangle of the holder, not of the panel, because the component was added to
    // the holder.
    parts.controls = view->GetComponent<engine::RectTransform>();
    // Keyboard and controller drive through the same controls (on the canvas, which stays
    // active while the pause screen is up, so Escape also resumes).
    canvas.gameObject().AddComponent<RaceKeys>();

    // The boost tank on the dial's rim: a dark track and the blue fill sweeping round it.
    auto* gaugeBack =
        ui::CreateImage("imgFullBack", *panel, kDial, pictures::Ring(), Color{0, 0, 0, 0.45f});
    gaugeBack->raycastTarget = false;
    // A child stretched over the dark track, so the two rings coincide and resizing the track
    // resizes the fill.
    view->imgFull = ui::CreateImage("imgFull", gaugeBack->transform(), Placement::Stretch(),
                                    pictures::Ring(), theme::kBoost);
    // A filled image draws just a share of its picture, here swept round the full circle, so the
    // level can change without a new picture.
    view->imgFull->type = engine::Image::Type::Filled;
    view->imgFull->fillMethod = engine::Image::FillMethod::Radial360;
    view->imgFull->fillOrigin = 0;
    view->imgFull->raycastTarget = false;

    // Wheel layout: the on-screen wheel beside the dial, pedals on the right.
    Transform& wheelGroup = Group("WheelControls", *panel);
    auto* wheelImage = ui::CreateImage("SteeringWheel", wheelGroup,
                                       At({0, 0}, {240, 20}, {230, 230}), pictures::WheelPicture());
    // The component sits on the very image it is told to use as UI_Element, and it also goes to
    // input.steeringWheel at the end of this method.
    auto* wheel = wheelImage->gameObject().AddComponent<SteeringWheel>();
    wheel->UI_Element = wheelImage;
    wheel->f = 1.0f;
    view->btnBrakeW = Control("btnBrakeW", wheelGroup, At({1, 0}, {-250, 30}, {150, 150}),
                              pictures::BrakePedal());
    view->btnThrottleW = Control("btnThrottleW", wheelGroup, At({1, 0}, {-60, 30}, {160, 190}),
                                 pictures::GasPedal());

    // Button layout: arrows beside the dial, pedals on the right.
    Transform& arrowGroup = Group("ArrowControls", *panel);
    // The arrows start at x = 242, right of the dial, which ends at 16 + 210 = 226. They stand 138
    // apart, their width of 124 plus a gap of 14.
    view->btnSteerLeft = Control("btnSteerLeft", arrowGroup, At({0, 0}, {242, 30}, {124, 124}),
                                 pictures::Arrow(false));
    view->btnSteerRight = Control("btnSteerRight", arrowGroup, At({0, 0}, {380, 30}, {124, 124}),
                                  pictures::Arrow(true));
    view->btnThrottleA = Control("btnThrottleA", arrowGroup, At({1, 0}, {-60, 30}, {160, 190}),
                                 pictures::GasPedal());
    // The pedal is recognised by this object name.
    view->btnBrakeA = Control("btnBrakeA1", arrowGroup, At({1, 0}, {-250, 30}, {150, 150}),
                              pictures::BrakePedal());

    // Tilt layout: pedals only.
    Transform& tiltGroup = Group("TiltControls", *panel);
    // With no wheel or arrows to make room for, the brake takes the place beside the dial and
    // leaves the throttle alone on the right.
    view->btnBrakeG =
        Control("btnBrakeG", tiltGroup, At({0, 0}, {242, 30}, {160, 160}), pictures::BrakePedal());
    view->btnThrottleG =
        Control("btnThrottleG", tiltGroup, At({1, 0}, {-60, 30}, {160, 190}), pictures::GasPedal());

    // These four hang on the panel itself, not in a layout group, so switching groups leaves them
    // in place. The boost button starts at 240, above the throttle, whose top is at 30 + 190 =
    // 220.
    view->btnFull = Control("btnFull", *panel, At({1, 0}, {-75, 240}, {130, 130}),
                            pictures::Flame(), 0.66f, Color::white());
    // The three small buttons form a row from the top right corner, 82 apart: 72 for the button
    // and 10 for the gap.
    view->btnHorn =
        Control("btnHorn", *panel, At({1, 1}, {-184, -20}, {72, 72}), pictures::Horn(), 0.6f);
    view->btnCamera = Control("btnCamera", *panel, At({1, 1}, {-102, -20}, {72, 72}),
                              pictures::CameraIcon(), 0.6f);
    view->btnPause =
        Control("btnPause", *panel, At({1, 1}, {-20, -20}, {72, 72}), pictures::PauseIcon(), 0.55f);

    input.steeringWheel = wheel;
    // The three groups overlap in the lower corners and nothing here switches any of them off;
    // choosing between them is left to the holder of these pointers.
    input.wControll = &wheelGroup.gameObject();
    input.aControll = &arrowGroup.gameObject();
    input.gControll = &tiltGroup.gameObject();
}

// The figures, needle and texts are children of the dial's face, so they keep their places on it
// if kDial is moved. Since kDial also places the boost ring, the two stay aligned.
void BuildDial(GameInfoViewPresenter& info, Transform& panel) {
    auto* dial = ui::CreateImage("imgSpeed", panel, kDial, pictures::DialFace());
    dial->raycastTarget = false;
    info.imgSpeed = dial;
    Transform& face = dial->transform();
    // The scale's figures along the arc.
    const float radius = 66;
    for (int s = 0; s <= static_cast<int>(pictures::kDialTopSpeed); s += 50) {
        // The scale runs evenly from +kDialZeroAngle at 0 to -kDialZeroAngle at top speed, so half
        // the top speed points straight up. Angles count anticlockwise from the top, which is why
        // x takes the negative sine and low speeds land on the left.
        const float a =
            (pictures::kDialZeroAngle -
             2 * pictures::kDialZeroAngle * static_cast<float>(s) / pictures::kDialTopSpeed) *
            engine::Mathf::Deg2Rad;
        Caption("Scale" + std::to_string(s), face,
                At({0.5f, 0.5f}, {-std::sin(a) * radius, std::cos(a) * radius}, {40, 18}),
                std::to_string(s), 14, theme::kMuted, true);
    }
    info.imgIndic = ui::CreateImage("imgIndic", face, Placement::Stretch(), pictures::DialNeedle());
    info.imgIndic->raycastTarget = false;
    // The needle picture covers the whole face, so the pivot must be its centre for a rotation to
    // swing it about the hub.
    info.imgIndic->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    info.txtCurrentSpeed = Caption("txtCurrentSpeed", face, At({0.5f, 0.5f}, {-12, -30}, {110, 44}),
                                   "00", 40, theme::kText, true);
    Caption("SpeedUnit", face, At({0.5f, 0.5f}, {-12, -60}, {80, 18}), "km/h", 15);
    engine::Image* gear =
        Plate("GearPlate", face, At({0.5f, 0.5f}, {56, -30}, {36, 34}), theme::kAccent, 8);
    info.txtCurrentGear = Caption("txtCurrentGear", gear->transform(), Placement::Stretch(), "1",
                                  22, theme::kText, true);
    Caption("GearCaption", face, At({0.5f, 0.5f}, {56, -58}, {50, 16}), "GEAR", 12);
}

// Speed streaks along the left and right edges, under every read-out.
void BuildStreaks(Transform& panel) {
    Transform& group = Group("SpeedStreaks", panel);
    auto* streaks = group.gameObject().AddComponent<SpeedStreaks>();
    // Even streaks go to the left edge and odd ones to the right, while each pair swaps between
    // above and below the middle. The factor 53 scatters the heights without a random source: i =
    // 3 is on the right, below, at 70 + 159 = 229. The distance from the middle stays within 70 to
    // 339.
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 == 0 ? 0.0f : 1.0f;
        const float dy =
            (i / 2 % 2 == 0 ? 1.0f : -1.0f) * (70.0f + static_cast<float>((i * 53) % 270));
        auto* streak = ui::CreateImage("Streak", group, At({side, 0.5f}, {0, dy}, {150, 3}),
                                       nullptr, Color::clear());
        streak->raycastTarget = false;
        // Each streak starts clear and disabled, so nothing shows until SpeedStreaks acts on the
        // list.
        streak->enabled(false);
        // Along the line from the middle of the screen through the streak.
        streak->GetComponent<engine::RectTransform>()->rotation =
            std::atan2(dy, 640.0f) * engine::Mathf::Rad2Deg * (side == 0 ? -1.0f : 1.0f);
        streaks->streaks.push_back(streak);
    }
}

void BuildReadouts(Transform& canvas, HudParts& parts) {
    Transform* panel = nullptr;
    auto* info = AddScreen<GameInfoViewPresenter>("GameInfo", canvas, panel);
    parts.readouts = info->GetComponent<engine::RectTransform>();
    // The streaks are made first because later siblings are drawn on top; moved further down, they
    // would cross the figures.
    BuildStreaks(*panel);
    BuildDial(*info, *panel);

    // Score, top left, with its caption.
    engine::Image* score = Plate("ScorePlate", *panel, At({0, 1}, {20, -20}, {230, 84}));
    Caption("ScoreCaption", score->transform(), At({0, 1}, {16, -8}, {200, 22}), "SCORE",
            theme::kFontCaption, theme::kMuted, true, engine::Text::Align::MiddleLeft);
    info->txtScore = Caption("txtScore", score->transform(), At({0, 1}, {16, -30}, {200, 48}), "0",
                             40, theme::kText, true, engine::Text::Align::MiddleLeft);

    // The high-speed streak, under the score, with its unit.
    info->imgHighSpeed = Plate("imgHighSpeed", *panel, At({0, 1}, {20, -116}, {230, 60}),
                               Color{0.95f, 0.45f, 0.1f, 0.9f});
    Transform& badge = info->imgHighSpeed->transform();
    Caption("HighSpeedCaption", badge, At({0, 0.5f}, {14, 0}, {90, 40}), "HIGH\nSPEED", 14,
            theme::kText, true, engine::Text::Align::MiddleLeft);
    info->txtHighSpeed = Caption("txtHighSpeed", badge, At({1, 0.5f}, {-56, 0}, {100, 44}), "0", 30,
                                 theme::kText, true, engine::Text::Align::MiddleRight);
    Caption("HighSpeedUnit", badge, At({1, 0.5f}, {-12, -2}, {42, 30}), "sec", 16, theme::kText,
            false, engine::Text::Align::MiddleLeft);
    // The captions and the value are children of this badge, so switching it off hides them with
    // it.
    info->imgHighSpeed->gameObject().SetActive(false);

    // The clock of timed maps, top centre below the mirror; its background pulses green inside
    // a time gate.
    info->imgTime = ui::CreateImage("imgTime", *panel, At({0.5f, 1}, {0, -108}, {170, 60}), nullptr,
                                    Color::clear());
    info->imgTime->raycastTarget = false;
    // imgTime is a clear frame that just holds the clock together; this child is the visible
    // plate. It is made before the icon and the digits so that it lies behind them, and its pulse
    // leaves their colours alone.
    info->imgTimeBg = ui::CreateImage("imgTimeBg", info->imgTime->transform(), Placement::Stretch(),
                                      nullptr, Color::white());
    info->imgTimeBg->cornerRadius = theme::kRoundRadius;
    info->imgTimeBg->raycastTarget = false;
    info->imgTimeBg->gameObject().AddComponent<GatePulse>();
    ui::CreateImage("ClockIcon", info->imgTime->transform(), At({0, 0.5f}, {14, 0}, {40, 40}),
                    pictures::ClockIcon(), Color{0.1f, 0.1f, 0.12f, 1})
        ->raycastTarget = false;
    info->txtTime =
        Caption("txtTime", info->imgTime->transform(), At({1, 0.5f}, {-18, 0}, {100, 50}), "60", 38,
                Color::black(), true, engine::Text::Align::MiddleRight);

    // The near-miss flash, large, under the clock; a streak counter below it.
    info->txtPassScore = Caption("txtPassScore", *panel, At({0.5f, 1}, {0, -186}, {480, 60}),
                                 "NEAR MISS +5", 44, theme::kGold, true);
    auto* flash = info->txtPassScore->gameObject().AddComponent<ScoreFlash>();
    flash->flashText = info->txtPassScore;
    // The counter is a child of the flash text, so it comes and goes with it and needs no
    // switching of its own.
    flash->streakText = Caption("txtMissStreak", info->txtPassScore->transform(),
                                At({0.5f, 0}, {0, -34}, {300, 32}), "", 24, theme::kText, true);
    info->txtPassScore->gameObject().SetActive(false);
    // Its top at 110 is below the row of small buttons, which ends at 20 + 72 = 92.
    info->txtDis = ui::CreateText("txtDis", *panel, At({1, 1}, {-20, -110}, {200, 40}), "", 24);
}

// Built without AddScreen: the component shares the holder with the digits and gets no separate
// panel, so switching the holder off would stop the component too.
void BuildCountDown(Transform& canvas) {
    Transform& holder = Group("GameStart", canvas);
    auto* start = holder.gameObject().AddComponent<UIGameStart>();
    // The three digits share one place and are left active here, so showing them in turn is up to
    // UIGameStart.
    auto digit = [&](const char* name, const char* text) {
        engine::Text* t = Caption(name, holder, At({0.5f, 0.5f}, {0, 40}, {300, 200}), text, 160,
                                  theme::kAccent, true);
        return &t->gameObject();
    };
    // Field numbers follow the order of the count, not the digit: g1 holds "3" and g3 holds "1".
    start->g1 = digit("g1", "3");
    start->g2 = digit("g2", "2");
    start->g3 = digit("g3", "1");
}

// A caption on the left of a window and its value on the right, with an optional unit after
// the value.
engine::Text* Row(Transform& parent, const char* name, const char* caption, float y,
                  const char* unit = "") {
    Caption(std::string(name) + "Caption", parent, At({0, 1}, {48, y}, {260, 40}), caption,
            theme::kFontBody, theme::kMuted, false, engine::Text::Align::MiddleLeft);
    // An empty unit means none is drawn. The pointer is read without a check, so it must not be
    // null.
    const bool hasUnit = unit[0] != '\0';
    // A unit takes the 46 wide slot at the right margin, so its value moves from -48 to -100,
    // which leaves 6 between them. Right alignment keeps the last digits in line as the number
    // grows.
    engine::Text* value =
        Caption(name, parent, At({1, 1}, {hasUnit ? -100.0f : -48.0f, y}, {200, 40}), "0",
                theme::kFontValue, theme::kText, true, engine::Text::Align::MiddleRight);
    if (hasUnit)
        Caption(std::string(name) + "Unit", parent, At({1, 1}, {-48, y}, {46, 40}), unit,
                theme::kFontBody, theme::kMuted, false, engine::Text::Align::MiddleLeft);
    return value;
}

engine::Button* Action(const char* name, Transform& parent, const Placement& at,
                       const char* caption, Color face = theme::kSecondary,
                       int size = theme::kFontBody) {
    return garageui::MakeButton(name, parent, at, caption, face, size);
}

// A captionless button with its icon on top: a 56 x 56 face gets an icon of 33.6. The icon ignores
// touches so that the button receives them.
engine::Button* IconButton(const char* name, Transform& parent, const Placement& at,
                           const engine::TexturePtr& icon) {
    engine::Button* b = garageui::MakeButton(name, parent, at, "", theme::kSecondary);
    const float side = std::min(at.size.x, at.size.y) * 0.6f;
    ui::CreateImage("Icon", b->transform(), At({0.5f, 0.5f}, {0, 0}, {side, side}), icon,
                    theme::kText)
        ->raycastTarget = false;
    return b;
}

void StyleDropdown(engine::Dropdown* drop) {
    // The dropdown must carry an Image and have its caption text already; neither pointer is
    // checked.
    auto* face = drop->GetComponent<engine::Image>();
    face->color = theme::kCard;
    face->cornerRadius = theme::kRadius;
    drop->captionText->color = theme::kText;
    drop->captionText->fontSize = theme::kFontBody;
    drop->listColor = theme::kWindow;
    drop->itemColor = theme::kCard;
    drop->chosenItemColor = theme::kAccent;
    drop->itemTextColor = theme::kText;
    // The arrow is a text glyph at the right end, added as a child so that it moves with the
    // dropdown.
    Caption("Arrow", drop->transform(), At({1, 0.5f}, {-12, 0}, {32, 40}), "\u25BC", 20);
}

// Two windows share the middle of one panel: the run's figures with their buttons, and the
// settings, which start hidden. The panel itself is switched off last, once the fields are filled.
void BuildPause(Transform& canvas) {
    Transform* panel = nullptr;
    auto* pause = AddScreen<PauseViewPresenter>("Pause", canvas, panel);
    // Made before the windows so that it lies behind them and dims just the race.
    garageui::Blocker("Shade", *panel, theme::kDim);
    pause->imgPause =
        garageui::Window("imgPause", *panel, At({0.5f, 0.5f}, {0, 0}, {600, 480}), "PAUSED");
    Transform& page = pause->imgPause->transform();
    pause->txtScore = Row(page, "txtScore", "Score", -90);
    pause->txtDistance = Row(page, "txtDistance", "Distance", -138);
    pause->txtMiss = Row(page, "txtMiss", "Near misses", -186);
    pause->txtHightSpeed = Row(page, "txtHightSpeed", "Time at high speed", -234);
    pause->btnResume =
        Action("btnResume", page, At({0.5f, 0}, {-190, 36}, {170, 68}), "RESUME", theme::kAccent);
    pause->btnRestart = Action("btnRestart", page, At({0.5f, 0}, {0, 36}, {170, 68}), "RESTART");
    pause->btnQuit = Action("btnQuit", page, At({0.5f, 0}, {190, 36}, {170, 68}), "QUIT");
    pause->btnShowSet =
        IconButton("btnShowSet", page, At({1, 1}, {-16, -16}, {56, 56}), pictures::CogIcon());

    pause->imgSet =
        garageui::Window("imgSet", *panel, At({0.5f, 0.5f}, {0, 0}, {600, 500}), "SETTINGS");
    Transform& set = pause->imgSet->transform();
    // Writes the caption on the left and returns the place for the matching control on the right,
    // so both share one y. Rows are 76 apart: row 0 starts at -96 and row 4 at -400, ending at 456
    // inside the 500 high window. A sixth row would need a taller window.
    auto row = [&](int i, const char* caption) {
        const float y = -96.0f - static_cast<float>(i) * 76.0f;
        Caption(std::string("Caption") + caption, set, At({0, 1}, {48, y}, {220, 56}), caption,
                theme::kFontBody, theme::kMuted, false, engine::Text::Align::MiddleLeft);
        return At({1, 1}, {-48, y}, {280, 56});
    };
    // The button is made without a caption because its text shows the current state; txtSound is a
    // separate label laid over it, so the presenter can rewrite it.
    pause->btnSound = Action("btnSound", set, row(0, "SOUND"), "");
    pause->txtSound = Caption("txtSound", pause->btnSound->transform(), Placement::Stretch(), "On",
                              theme::kFontBody, theme::kText, true);
    pause->btnMirrors = Action("btnMirrors", set, row(1, "MIRRORS"), "");
    pause->txtMirrors = Caption("txtMirrors", pause->btnMirrors->transform(), Placement::Stretch(),
                                "Off", theme::kFontBody, theme::kText, true);
    // Choices are told apart by their position, Chase being 0 and Cockpit 3, so new entries belong
    // at the end unless the code that reads the index changes too. The same goes for the steering
    // list below.
    pause->dropCamera = ui::CreateDropdown("dropCamera", set, row(2, "CAMERA"),
                                           {"Chase", "Far chase", "High", "Cockpit"});
    pause->dropControl = ui::CreateDropdown("dropControl", set, row(3, "STEERING"),
                                            {"Tilt", "Buttons", "Steering wheel"});
    StyleDropdown(pause->dropCamera);
    StyleDropdown(pause->dropControl);
    pause->btnCloseSet =
        IconButton("btnCloseSet", set, At({1, 1}, {-16, -16}, {56, 56}), pictures::CrossIcon());
    pause->btnControls = Action("btnControls", set, row(4, "CONTROLS"), "KEYS & PAD");
    pause->imgSet->gameObject().SetActive(false);
    // The cross-promotion banner (300 x 250 units, hung from the top of "Ads") goes left of
    // the pause window, so it never covers the run's figures.
    engine::RectTransform* ads =
        ui::CreateElement("Ads", *panel, At({0, 1}, {10, -60}, {320, 260}));
    // Built after both windows so that it lies above them. It is given the settings window's
    // object, and the banner's element joins its list of things to hide while the page is up.
    pause->controlsPage = BuildControlsPage(*panel, &pause->imgSet->gameObject());
    pause->controlsPage->hiddenWhileUp.push_back(&ads->gameObject());
    panel->gameObject().SetActive(false);
}

// One panel holds two windows, the offer to carry on and the results. Both start hidden along with
// the panel, so showing one takes two steps: the panel and then the window.
void BuildGameOver(Transform& canvas, const HudParts& parts) {
    Transform* panel = nullptr;
    auto* over = AddScreen<OverViewPresenter>("Over", canvas, panel);
    // Placed on the panel, not on the holder, so that it becomes active and inactive together with
    // the game-over panel.
    auto* under = panel->gameObject().AddComponent<HudUnderPanel>();
    under->controls = parts.controls;
    under->readouts = parts.readouts;
    garageui::Blocker("Shade", *panel, theme::kDim);
    // The banner belongs to the panel, not to either window, so it does not vanish when one window
    // gives way to the other.
    over->imgBroken = Plate("imgBroken", *panel, At({0.5f, 1}, {0, -24}, {360, 92}), theme::kDanger,
                            theme::kWindowRadius);
    Caption("Crashed", over->imgBroken->transform(), Placement::Stretch(), "CRASHED", 48,
            theme::kText, true);

    over->imgCrashed =
        garageui::Window("imgCrashed", *panel, At({0.5f, 0.5f}, {0, -20}, {560, 300}), "");
    Transform& offer = over->imgCrashed->transform();
    Caption("Offer", offer, At({0.5f, 1}, {0, -22}, {480, 50}), "CONTINUE?", 40, theme::kText,
            true);
    Caption("OfferText", offer, At({0.5f, 1}, {0, -84}, {480, 60}),
            "Watch a short video to carry on this run.", theme::kFontBody, theme::kMuted);
    over->btnFree = Action("btnFree", offer, At({0.5f, 0}, {-125, 44}, {220, 76}), "WATCH AD",
                           theme::kPositive);
    over->btnCancel = Action("btnCancel", offer, At({0.5f, 0}, {125, 44}, {220, 76}), "NO THANKS");
    over->imgCrashed->gameObject().SetActive(false);

    over->imgOver =
        garageui::Window("imgOver", *panel, At({0.5f, 0.5f}, {0, -50}, {640, 540}), "RESULTS");
    Transform& results = over->imgOver->transform();
    // Rows are 44 apart and 40 high, so the last one, at -290, ends 330 below the top of the 540
    // high window. That leaves 210 for the buttons below, which nearly fill it, so another row
    // needs a taller window.
    over->txtScore = Row(results, "txtScore", "Score", -70);
    over->txtCoins = Row(results, "txtCoins", "Coins", -114);
    over->txtHightScore = Row(results, "txtHightScore", "Best", -158);
    over->txtDistance = Row(results, "txtDistance", "Distance", -202, "km");
    over->txtMiss = Row(results, "txtMiss", "Near misses", -246);
    over->txtHighSpeed = Row(results, "txtHighSpeed", "High speed", -290, "sec");
    // Heights count up from the bottom here. The large buttons end at 28 + 68 = 96, the shortcuts
    // span 112 to 166, and the replay button spans 170 to 206, 4 short of the last row.
    const float iconY = 112;
    over->btnRank = Action("btnRank", results, At({0.5f, 0}, {-210, iconY}, {124, 54}), "RANK",
                           theme::kSecondary, theme::kFontCaption);
    over->btnLevel = Action("btnLevel", results, At({0.5f, 0}, {-70, iconY}, {124, 54}), "LEVEL",
                            theme::kSecondary, theme::kFontCaption);
    over->btnShare = Action("btnShare", results, At({0.5f, 0}, {70, iconY}, {124, 54}), "SHARE",
                            theme::kSecondary, theme::kFontCaption);
    over->btnRate = Action("btnRate", results, At({0.5f, 0}, {210, iconY}, {124, 54}), "RATE",
                           theme::kSecondary, theme::kFontCaption);
    // Between the figures and the shortcuts: the race just driven, played in its own window.
    over->btnReplay = Action("btnReplay", results, At({0.5f, 0}, {0, 170}, {260, 36}),
                             "WATCH REPLAY", theme::kSecondary, theme::kFontCaption);
    over->btnMenu = Action("btnMenu", results, At({0.5f, 0}, {-115, 28}, {210, 68}), "MENU");
    over->btnRestart = Action("btnRestart", results, At({0.5f, 0}, {115, 28}, {210, 68}), "RESTART",
                              theme::kAccent);
    // Hidden after its fields are filled; the pointers stay valid while the objects are inactive.
    over->imgOver->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
}

}  // namespace

void BuildRaceHud(Transform* sceneRoot, InputSystem& input) {
    engine::Canvas* canvas = garageui::ScreenCanvas("RaceCanvas", 10);
    Transform& root = canvas->transform();
    // Without a scene root the canvas stays where ScreenCanvas put it. Passing false keeps its
    // local placement under the new parent instead of its place in the world.
    if (sceneRoot)
        root.SetParent(sceneRoot, false);
    // Lives just for this call; BuildGameOver copies the two pointers out of it, so nothing refers
    // to it afterwards.
    HudParts parts;
    // Read-outs go first so that the controls, and with them the boost ring on the dial's rim, are
    // drawn over them. The pause and results panels follow later and so cover both.
    BuildReadouts(root, parts);
    BuildControls(root, input, parts);
    BuildCountDown(root);
    BuildPause(root);
    BuildGameOver(root, parts);
    // The cover the pause screen shows before it leaves the race.
    BuildLoadingCanvas(sceneRoot);
    // The menu's button look for every plain button of the race panels.
    garageui::StyleButtons(root);
}

}  // namespace content
