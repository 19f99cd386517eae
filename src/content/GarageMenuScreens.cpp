// The menu scene's main menu, map screen, settings, dialogs, toast and loading cover.

#include <array>

#include "content/ControlsPage.h"
#include "content/GarageParts.h"
#include "content/GaragePictures.h"
#include "content/GarageUi.h"
#include "content/LoadingCover.h"
#include "content/SelfAdsPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "screens/LoadingView.h"
#include "screens/MapViewPresenter.h"
#include "screens/MenuViewPresenter.h"
#include "screens/MessageWindow.h"
#include "screens/PopularizeViewPresenter.h"
#include "screens/SetViewPresenter.h"
#include "screens/ShareViewPresenter.h"

namespace content::garage {

using namespace content::garageui;
using engine::Transform;

namespace {

// The promoted games shown by the share dialog and the promotion panel, in sibling-game
// order (index 0 is sibling game 1).
engine::TexturePtr SiblingIcon(int index) {
    // The modulo wraps the index, so a short list repeats: with two games, index 2 gives the first
    // again. The list must not be empty, as a modulo by zero is undefined.
    const auto& games = PromotedGames();
    return engine::Resources::LoadTexture("SelfAds/Image/" +
                                          games[static_cast<size_t>(index) % games.size()].icon);
}

// Wraps the index exactly as SiblingIcon does, so the icon and the picture of one index belong to
// the same game.
engine::TexturePtr SiblingPicture(int index) {
    const auto& games = PromotedGames();
    return engine::Resources::LoadTexture("SelfAds/Image/" +
                                          games[static_cast<size_t>(index) % games.size()].image);
}

// A screen's component sits on a holder that stays active; the panel below it is what shows.
template <class T>
T* Holder(const std::string& name, Transform& canvas) {
    // A component placed on the panel itself would become inactive whenever the panel is hidden,
    // and could then not be relied on to open it again.
    return Group(name, canvas, Placement::Stretch())->AddComponent<T>();
}

}  // namespace

// The position in the list is the option number of the camera drop-down, so a new caption in the
// middle would shift the later ones. The static vector lives until the program ends, which keeps
// the returned reference valid.
const std::vector<std::string>& CameraCaptions() {
    static const std::vector<std::string> captions = {"Chase", "Far chase", "High", "Cockpit"};
    return captions;
}

// Works like CameraCaptions: the order sets the option numbers of the steering drop-down.
const std::vector<std::string>& ControlCaptions() {
    static const std::vector<std::string> captions = {"Tilt", "Buttons", "Steering wheel"};
    return captions;
}

// Builds the main menu hidden and hands the toast window to the presenter, so the toast has to be
// built first. Three buttons, OUR GAMES, FEATURED and QUIT, are not stored in presenter fields, so
// their object names matter to any code that looks them up.
MenuViewPresenter* BuildMenu(Transform& canvas, MessageWindow* messageWindow) {
    auto* menu = Holder<MenuViewPresenter>("MenuViewPresenter", canvas);
    menu->messageWindow = messageWindow;
    engine::Image* panel = Blocker("MenuPanel", menu->transform(), Color::white());
    panel->sprite = pictures::MenuBackdrop();
    menu->UIGameObject = &panel->gameObject();
    Transform& p = panel->transform();
    // The cross-promotion banner takes the top 250 units of the middle; the title sits below.
    Label("Title", p, At({0.5f, 0.5f}, {0, 56}, {900, 80}), "REDLINE", 76, kText, true);
    Label("Subtitle", p, At({0.5f, 0.5f}, {0, -4}, {900, 40}), "HIGHWAY", 36, kAccent, true);
    menu->btnPlay =
        MakeButton("btnPlay", p, At({0.5f, 0.5f}, {0, -110}, {340, 96}), "PLAY", kAccent, 44);
    // One step is a button's width plus the gap; multiples of -1.5, -0.5, 0.5 and 1.5 centre the
    // four buttons on the bottom edge.
    const float row = 220 + kGap;
    menu->btnMore =
        MakeButton("btnMore", p, At({0.5f, 0}, {-1.5f * row, 40}, {220, 64}), "MORE GAMES");
    MakeButton("btnOurGames", p, At({0.5f, 0}, {-0.5f * row, 40}, {220, 64}), "OUR GAMES");
    MakeButton("btnFeatured", p, At({0.5f, 0}, {0.5f * row, 40}, {220, 64}), "FEATURED");
    menu->btnExit = MakeButton("btnExit", p, At({0.5f, 0}, {1.5f * row, 40}, {220, 64}), "EXIT");
    MakeButton("btnQuit", p, At({1, 1}, {-kMargin, -kMargin}, {140, kBarHeight}), "QUIT");
    panel->gameObject().SetActive(false);
    return menu;
}

// Builds both steps of the screen, map and mode, as full-size groups on one panel. The map step is
// left active and the mode step hidden, so showing the panel brings up the map choice first. The
// two objects passed in are stored for the presenter and not touched here.
MapViewPresenter* BuildMap(Transform& canvas, engine::GameObject* carContatiner,
                           engine::GameObject* load) {
    auto* map = Holder<MapViewPresenter>("MapViewPresenter", canvas);
    map->carContatiner = carContatiner;
    map->load = load;
    engine::Image* panel = Blocker("MapPanel", map->transform(), kBackdrop);
    map->UIGameObject = &panel->gameObject();
    Transform& p = panel->transform();

    // Top bar. The cross-promotion icon takes the lower-left corner of this screen.
    map->btnBack = MakeButton("btnBack", p, At({0, 1}, {kMargin, -16}, {150, kBarHeight}), "BACK");
    map->txtPlayerCoin =
        Counter("CoinPlate", "txtPlayerCoin", p, At({0.5f, 1}, {0, -16}, {240, kBarHeight}), false);
    map->btnGetFree = MakeButton("btnGetFree", p, At({1, 1}, {-kMargin, -16}, {210, kBarHeight}),
                                 "FREE COINS", kPositive);

    // Map step: three cards with a highlight frame behind the chosen one.
    engine::GameObject* scene = Group("imgScene", p, Placement::Stretch());
    map->imgScene = scene;
    Transform& s = scene->transform();
    Label("StepTitle", s, At({0.5f, 1}, {0, -96}, {600, 50}), "SELECT MAP", 36, kText, true);
    // Created before the cards so that it lies behind them. At 360 by 320 against 340 by 300 it
    // shows as a 10 unit border around one card.
    engine::Image* frame = engine::ui::CreateImage(
        "imgMapbg", s, At({0.5f, 0.5f}, {0, 0}, {360, 320}), nullptr, kAccent);
    frame->raycastTarget = false;
    map->imgMapbg = frame->GetComponent<engine::RectTransform>();
    static const std::array<const char*, 3> mapNames = {"COUNTRY ROAD", "DESERT RUN", "NIGHT CITY"};
    std::array<engine::Button*, 3> cards{};
    for (int i = 0; i < 3; ++i) {
        // Gives -380, 0 and 380, which leaves 40 units between the cards.
        const engine::Vector2 at{(i - 1) * 380.0f, 0};
        engine::Button* card = MakeButton("btnMap" + std::to_string(i), s,
                                          At({0.5f, 0.5f}, at, {340, 300}), "", kCard);
        engine::ui::CreateImage("Preview", card->transform(), At({0.5f, 1}, {0, -10}, {320, 200}),
                                pictures::MapPreview(i))
            ->raycastTarget = false;
        Label("Name", card->transform(), At({0.5f, 0}, {0, 22}, {320, 48}),
              mapNames[static_cast<size_t>(i)], 28, kText, true);
        cards[static_cast<size_t>(i)] = card;
    }
    map->btnMap0 = cards[0];
    map->btnMap1 = cards[1];
    map->btnMap2 = cards[2];
    std::array<engine::Button*, 3> locks{};
    // A separate loop puts the locks after the three cards, so they are drawn on top. Each is a
    // button of the card's exact size and place, so while it is shown it takes the presses meant
    // for the card.
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 at{(i - 1) * 380.0f, 0};
        engine::Button* lock = MakeButton("btnLocked" + std::to_string(i), s,
                                          At({0.5f, 0.5f}, at, {340, 300}), "", {0, 0, 0, 0.78f});
        Transform& l = lock->transform();
        engine::ui::CreateImage("Lock", l, At({0.5f, 0.5f}, {0, 60}, {80, 80}), pictures::Lock())
            ->raycastTarget = false;
        engine::Text* price = Counter("PricePlate", "txtMapPrices" + std::to_string(i), l,
                                      At({0.5f, 0.5f}, {0, -20}, {200, 52}), false);
        // Prices and lock objects are both pushed by map number, so txtMapPrices[i] is the text on
        // btnLockeds[i].
        map->txtMapPrices.push_back(price);
        Label("Unlock", l, At({0.5f, 0}, {0, 24}, {300, 40}), "TAP TO UNLOCK", 22, kMuted);
        lock->gameObject().SetActive(false);
        locks[static_cast<size_t>(i)] = lock;
        map->btnLockeds.push_back(&lock->gameObject());
    }
    map->btnLocked0 = locks[0];
    map->btnLocked1 = locks[1];
    map->btnLocked2 = locks[2];
    map->btnNext =
        MakeButton("btnNext", s, At({1, 0}, {-kMargin, kMargin}, {220, 64}), "NEXT", kAccent, 30);

    // Mode step: four cards; the first three keep a best score.
    engine::GameObject* type = Group("imgType", p, Placement::Stretch());
    map->imgType = type;
    Transform& t = type->transform();
    Label("StepTitle", t, At({0.5f, 1}, {0, -96}, {600, 50}), "SELECT MODE", 36, kText, true);
    engine::Image* frame2 = engine::ui::CreateImage(
        "imgMapbg2", t, At({0.5f, 0.5f}, {0, 0}, {270, 300}), nullptr, kAccent);
    frame2->raycastTarget = false;
    map->imgMapbg2 = frame2->GetComponent<engine::RectTransform>();
    // The description comes as two separate lines because each is its own label; a text has to fit
    // the 230 unit width by itself.
    struct Mode {
        const char* name;
        const char* line1;
        const char* line2;
    };
    static const std::array<Mode, 4> modes = {
        {{"POLICE CHASE", "Police on your tail,", "traffic keeps lanes"},
         {"TWO-WAY", "Oncoming traffic", "in two lanes"},
         {"TIME ATTACK", "Beat the clock,", "drive through gates"},
         {"FREE RIDE", "Nothing ends the run", "and no score kept"}}};
    std::array<engine::Button*, 4> typeCards{};
    for (int i = 0; i < 4; ++i) {
        // Gives -420, -140, 140 and 420, with 30 units between the 250 wide cards.
        const engine::Vector2 at{(i - 1.5f) * 280.0f, 0};
        engine::Button* card = MakeButton("btnType" + std::to_string(i), t,
                                          At({0.5f, 0.5f}, at, {250, 280}), "", kCard);
        Transform& c = card->transform();
        const Mode& mode = modes[static_cast<size_t>(i)];
        Label("Name", c, At({0.5f, 1}, {0, -20}, {230, 40}), mode.name, 26, kText, true);
        Label("Line1", c, At({0.5f, 1}, {0, -76}, {230, 28}), mode.line1, 18, kMuted);
        Label("Line2", c, At({0.5f, 1}, {0, -104}, {230, 28}), mode.line2, 18, kMuted);
        // Just the first three modes add a score text, so txtTypeScores has three entries and
        // index 3, FREE RIDE, would be out of range.
        if (i < 3) {
            Label("Best", c, At({0.5f, 0}, {0, 76}, {230, 28}), "BEST", 20, kMuted);
            map->txtTypeScores.push_back(Label("txtTypeScores" + std::to_string(i), c,
                                               At({0.5f, 0}, {0, 24}, {230, 48}), "0", 34, kGold,
                                               true));
        } else {
            Label("Best", c, At({0.5f, 0}, {0, 40}, {230, 28}), "NO SCORE", 20, kMuted);
        }
        typeCards[static_cast<size_t>(i)] = card;
    }
    map->btnType0 = typeCards[0];
    map->btnType1 = typeCards[1];
    map->btnType2 = typeCards[2];
    map->btnType3 = typeCards[3];
    map->btnPlay =
        MakeButton("btnPlay", t, At({1, 0}, {-kMargin, kMargin}, {220, 64}), "PLAY", kAccent, 30);
    type->SetActive(false);
    panel->gameObject().SetActive(false);
    return map;
}

// Builds the settings window with five rows from the top, two buttons at the bottom, and the
// controls page as a second window on the same panel. Sound and mirrors are plain buttons with a
// text laid over them for the current state; ON and OFF here are starting texts.
SetViewPresenter* BuildSettings(Transform& canvas) {
    auto* set = Holder<SetViewPresenter>("SetViewPresenter", canvas);
    engine::Image* panel = Blocker("SetPanel", set->transform(), kDim);
    set->UIGameObject = &panel->gameObject();
    engine::Image* window =
        Window("imgSet", panel->transform(), At({0.5f, 0.5f}, {0, 0}, {640, 580}), "SETTINGS");
    set->imgSet = &window->gameObject();
    Transform& w = window->transform();
    // Does two jobs: creates the caption at the left and returns the placement for the control at
    // the right, so the two share one height. The last row, i = 4, starts at -404 and ends at
    // -460; the bottom buttons begin at -492.
    auto row = [&](int i, const char* caption) {
        const float y = -100.0f - i * 76.0f;
        Label(std::string("Caption") + caption, w, At({0, 1}, {40, y}, {240, 56}), caption, 26,
              kMuted)
            ->alignment = engine::Text::Align::MiddleLeft;
        return At({1, 1}, {-40, y}, {280, 56});
    };
    set->btnSound = MakeButton("btnSound", w, row(0, "SOUND"), "");
    set->txtSound =
        Label("txtSound", set->btnSound->transform(), Placement::Stretch(), "ON", 26, kText, true);
    set->btnMirrors = MakeButton("btnMirrors", w, row(1, "MIRRORS"), "");
    set->txtMirrors = Label("txtMirrors", set->btnMirrors->transform(), Placement::Stretch(), "OFF",
                            26, kText, true);
    set->dropCamera =
        engine::ui::CreateDropdown("dropCamera", w, row(2, "CAMERA"), CameraCaptions());
    set->dropControl =
        engine::ui::CreateDropdown("dropControl", w, row(3, "STEERING"), ControlCaptions());
    // Both drop-downs come from the engine's own builder, so their colours, font size and corners
    // are set here to match the other controls.
    for (engine::Dropdown* drop : {set->dropCamera, set->dropControl}) {
        drop->GetComponent<engine::Image>()->color = kCard;
        drop->captionText->color = kText;
        drop->captionText->fontSize = 24;
        drop->GetComponent<engine::Image>()->cornerRadius = kRadius;
        drop->listColor = kWindow;
        drop->itemColor = kCard;
        drop->chosenItemColor = kAccent;
        drop->itemTextColor = kText;
        Label("Arrow", drop->transform(), At({1, 0.5f}, {-12, 0}, {32, 40}), "\u25BC", 20, kMuted);
    }
    set->btnControls = MakeButton("btnControls", w, row(4, "CONTROLS"), "KEYS & PAD");
    // The page's parent is the panel, not the window: the window is hidden while the page is up,
    // and a page inside it would vanish too. Being created later also puts it in front.
    set->controlsPage = BuildControlsPage(panel->transform(), set->imgSet);
    set->btnPrivate = MakeButton("btnPrivate", w, At({0.5f, 0}, {-150, 28}, {260, 60}),
                                 "PRIVACY POLICY", kSecondary, 20);
    set->btnClose =
        MakeButton("btnClose", w, At({0.5f, 0}, {150, 28}, {260, 60}), "CLOSE", kAccent);
    panel->gameObject().SetActive(false);
    return set;
}

// Builds a hidden dialog with two promoted games and a yes and no answer. The window gets an empty
// title, and txtTitle takes its place so the presenter can change the text; QUIT is the starting
// value.
ShareViewPresenter* BuildShare(Transform& canvas) {
    auto* share = Holder<ShareViewPresenter>("ShareViewPresenter", canvas);
    engine::Image* panel = Blocker("SharePanel", share->transform(), kDim);
    share->UIGameObject = &panel->gameObject();
    engine::Image* window =
        Window("Window", panel->transform(), At({0.5f, 0.5f}, {0, 0}, {560, 420}), "");
    Transform& w = window->transform();
    share->txtTitle =
        Label("txtTitle", w, At({0.5f, 1}, {0, -18}, {400, 48}), "QUIT", 34, kText, true);
    share->btnClose = MakeButton("btnClose", w, At({1, 1}, {-12, -14}, {48, 48}), "X");
    share->btnGame1 = MakeButton("btnGame1", w, At({0.5f, 0.5f}, {-90, 20}, {150, 150}), "", kCard);
    share->btnGame2 = MakeButton("btnGame2", w, At({0.5f, 0.5f}, {90, 20}, {150, 150}), "", kCard);
    for (int i = 0; i < 2; ++i) {
        engine::Button* game = i == 0 ? share->btnGame1 : share->btnGame2;
        engine::ui::CreateImage("Icon", game->transform(), Placement::Stretch(8), SiblingIcon(i))
            ->raycastTarget = false;
    }
    share->btnYes = MakeButton("btnYes", w, At({0.5f, 0}, {-110, 28}, {190, 60}), "YES", kAccent);
    share->btnNo = MakeButton("btnNo", w, At({0.5f, 0}, {110, 28}, {190, 60}), "NO");
    panel->gameObject().SetActive(false);
    return share;
}

// Builds the hidden promotion panel. The large picture and the icon are created without a sprite,
// and the candidates for them go into the two lists filled at the end.
PopularizeViewPresenter* BuildPopularize(Transform& canvas) {
    auto* promo = Holder<PopularizeViewPresenter>("PopularizeViewPresenter", canvas);
    engine::Image* panel = Blocker("PopularizePanel", promo->transform(), kDim);
    promo->UIGameObject = &panel->gameObject();
    engine::Image* window =
        Window("Window", panel->transform(), At({0.5f, 0.5f}, {0, 0}, {760, 460}), "FEATURED GAME");
    Transform& w = window->transform();
    promo->btnClose = MakeButton("btnClose", w, At({1, 1}, {-12, -14}, {48, 48}), "X");
    promo->TGXc = engine::ui::CreateImage("TGXc", w, At({0, 0.5f}, {30, 0}, {440, 248}));
    promo->TGIcon = engine::ui::CreateImage("TGIcon", w, At({1, 0.5f}, {-80, 40}, {140, 140}));
    promo->TGXc->raycastTarget = false;
    promo->TGIcon->raycastTarget = false;
    promo->btnGame3 =
        MakeButton("btnGame3", w, At({1, 0.5f}, {-40, -90}, {220, 64}), "DOWNLOAD", kPositive);
    // The two lists run in parallel, so one index picks an icon and a picture of the same game.
    // With fewer than three promoted games the wrap in SiblingIcon repeats entries instead of
    // failing.
    for (int i = 0; i < 3; ++i) {
        promo->icons.push_back(SiblingIcon(i));
        promo->xcs.push_back(SiblingPicture(i));
    }
    panel->gameObject().SetActive(false);
    return promo;
}

MessageWindow* BuildMessageWindow(Transform& canvas) {
    // Just below the top bar, where no screen keeps a control: a toast never hides the button
    // the player is about to press (APPLY, CLAIM) or what it is about (the daily timer).
    engine::Image* plate = engine::ui::CreateImage(
        "MessageWindow", canvas, At({0.5f, 1}, {0, -84}, {600, 64}), nullptr, {0, 0, 0, 0.82f});
    // The plate must not catch the pointer, or it would block what lies under it while a message
    // is up.
    plate->raycastTarget = false;
    auto* window = plate->gameObject().AddComponent<MessageWindow>();
    window->txt = Label("txt", plate->transform(), Placement::Stretch(8), "", 30, kText, true);
    return window;
}

}  // namespace content::garage

namespace content {

// Returns the cover hidden, leaving it to the caller to show it and to keep the pointer, as
// BuildLoadingCanvas does by storing it in its view.
engine::GameObject* BuildCoverObject(const std::string& name, engine::Transform& parent) {
    engine::Image* c = garageui::Blocker(name, parent, garageui::kBackdrop);
    garageui::Label("Text", c->transform(), garageui::At({0.5f, 0.5f}, {0, 0}, {600, 60}),
                    "LOADING...", 40, garageui::kText, true);
    c->gameObject().SetActive(false);
    return &c->gameObject();
}

LoadingView* BuildLoadingCanvas(engine::Transform* sceneRoot) {
    engine::Canvas* canvas = garageui::ScreenCanvas("LoadingCanvas", 60);
    // Without a scene root the canvas stays where it was created. With one it becomes a child, and
    // false keeps its local placement rather than its world position.
    if (sceneRoot)
        canvas->transform().SetParent(sceneRoot, false);
    auto* view = garageui::Group("LoadingView", canvas->transform(), garageui::Placement::Stretch())
                     ->AddComponent<LoadingView>();
    view->LoadingViewObj = BuildCoverObject("LoadingViewObj", view->transform());
    return view;
}

// Puts the notice up at once. Nothing is returned, so the caller gets no pointer for taking it
// down, and a second call adds another canvas. Order 100 places it above the loading canvas, which
// uses 60.
void ShowNotice(const std::string& title, const std::string& line) {
    engine::Canvas* canvas = engine::ui::CreateCanvas("NoticeCanvas", 100);
    engine::Image* cover = garageui::Blocker("Notice", canvas->transform(), garageui::kBackdrop);
    garageui::Label("Title", cover->transform(), garageui::At({0.5f, 0.5f}, {0, 30}, {1000, 60}),
                    title, 40, garageui::kGold, true);
    garageui::Label("Line", cover->transform(), garageui::At({0.5f, 0.5f}, {0, -30}, {1100, 40}),
                    line, 22, garageui::kText);
}

}  // namespace content
