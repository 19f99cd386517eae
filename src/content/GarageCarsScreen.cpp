// The garage screen (statistics, paint and bonus pages) and the daily sign-in panel.

#include <array>

#include "content/GarageParts.h"
#include "content/GaragePictures.h"
#include "content/GarageReplays.h"
#include "content/GarageShowcase.h"
#include "content/GarageUi.h"
#include "content/HudPictures.h"
#include "kit/selfads/IconAni.h"
#include "platform/core/GameObject.h"
#include "rewards/Bonus.h"
#include "rewards/Sign.h"
#include "screens/CarsViewPresenter.h"

namespace content::garage {

using namespace content::garageui;
using engine::Transform;

namespace {

// One statistic row of the garage: name, value, bar and the upgrade button with its cost.
struct StatRow {
    engine::Text* value;
    engine::Image* bar;
    engine::Button* upgrade;
    engine::Text* cost;
};

// Lays out one row from the window's top edge downwards and returns the four parts whose content
// changes later. The object names are passed in because they differ per row, while the layout
// depends on the index alone. The value and bar hang from the left edge and the button from the
// right.
StatRow BuildStatRow(Transform& window, int index, const std::string& caption,
                     const std::string& valueName, const std::string& barName,
                     const std::string& buttonName, const std::string& costName) {
    // Rows are 88 apart: index 3 starts at -78 - 264 = -342, and its 64 high button ends at -404,
    // inside the 440 high window.
    const float top = -78.0f - index * 88.0f;
    Label("Caption", window, At({0, 1}, {24, top}, {170, 28}), caption, 20, kMuted)->alignment =
        engine::Text::Align::MiddleLeft;
    engine::Text* value =
        Label(valueName, window, At({0, 1}, {200, top}, {72, 28}), "0", 22, kText, true);
    value->alignment = engine::Text::Align::MiddleRight;
    engine::Image* track = engine::ui::CreateImage(
        "Track", window, At({0, 1}, {24, top - 40}, {248, 14}), nullptr, {0, 0, 0, 0.5f});
    track->raycastTarget = false;
    engine::Image* bar = engine::ui::CreateImage(barName, track->transform(), Placement::Stretch(),
                                                 nullptr, kAccent);
    // A filled image draws just a share of its rectangle, so the level can be shown by changing
    // the fill amount while the bar keeps stretching over the whole track.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->raycastTarget = false;
    engine::Button* button =
        MakeButton(buttonName, window, At({1, 1}, {-20, top + 2}, {112, 64}), "", kPositive);
    Label("Caption", button->transform(), At({0.5f, 1}, {0, -4}, {104, 24}), "UPGRADE", 16, kText,
          true);
    engine::ui::CreateImage("Coin", button->transform(), At({0, 0}, {8, 8}, {22, 22}),
                            pictures::Coin())
        ->raycastTarget = false;
    engine::Text* cost =
        Label(costName, button->transform(), At({1, 0}, {-8, 4}, {72, 30}), "0", 20, kGold, true);
    cost->alignment = engine::Text::Align::MiddleRight;
    // The values are matched to StatRow by position, so a reordered field needs the same change
    // here; value and cost have the same type and could be swapped without a compile error.
    return {value, bar, button, cost};
}

// Builds the four upgrade rows and copies their parts into the presenter's fields. The index
// passed to BuildStatRow sets a row's place from the top, so reordering the rows means changing
// the indexes and not the order of the calls.
void BuildStatistics(CarsViewPresenter& garage, Transform& panel) {
    engine::Image* window =
        Window("imgData", panel, At({1, 0.5f}, {-kMargin, 10}, {420, 440}), "PERFORMANCE");
    garage.imgData = &window->gameObject();
    Transform& w = window->transform();
    StatRow speed =
        BuildStatRow(w, 0, "TOP SPEED", "txtMaxSpeed", "imgSpeed", "btnUpSpeed", "txtSpeedUpCoins");
    StatRow brake =
        BuildStatRow(w, 1, "BRAKES", "txtBrake", "imgBrake", "btnUpBrake", "txtBrakeUpCoins");
    StatRow fuel =
        BuildStatRow(w, 2, "BOOST TANK", "txtMaxFuel", "imgFuel", "btnUpFuel", "txtFuelUpCoins");
    StatRow acc =
        BuildStatRow(w, 3, "ACCELERATION", "txtAcc", "imgAcc", "btnUpAcc", "txtAccUpCoins");
    garage.txtMaxSpeed = speed.value;
    garage.imgSpeed = speed.bar;
    garage.btnUpSpeed = speed.upgrade;
    garage.txtSpeedUpCoins = speed.cost;
    garage.txtBrake = brake.value;
    garage.imgBrake = brake.bar;
    garage.btnUpBrake = brake.upgrade;
    garage.txtBrakeUpCoins = brake.cost;
    garage.txtMaxFuel = fuel.value;
    garage.imgFuel = fuel.bar;
    garage.btnUpFuel = fuel.upgrade;
    garage.txtFuelUpCoins = fuel.cost;
    garage.txtAcc = acc.value;
    garage.imgAcc = acc.bar;
    garage.btnUpAcc = acc.upgrade;
    garage.txtAccUpCoins = acc.cost;
}

// The paint page: eight swatches, the repaint price, apply and close.
void BuildPaint(CarsViewPresenter& garage, Transform& panel) {
    // Same anchor, offset and size as the PERFORMANCE window, so the two pages take turns in one
    // place; this one starts hidden.
    engine::Image* window =
        Window("imgColor", panel, At({1, 0.5f}, {-kMargin, 10}, {420, 440}), "PAINT");
    garage.imgColor = &window->gameObject();
    Transform& w = window->transform();
    garage.btnColorCloseBack =
        MakeButton("btnColorCloseBack", w, At({1, 1}, {-12, -14}, {48, 48}), "X");
    static const std::array<Color, 8> swatches = {{{0.85f, 0.1f, 0.1f, 1},
                                                   {0.95f, 0.45f, 0.05f, 1},
                                                   {0.95f, 0.8f, 0.1f, 1},
                                                   {0.15f, 0.7f, 0.3f, 1},
                                                   {0.05f, 0.65f, 0.85f, 1},
                                                   {0.15f, 0.3f, 0.85f, 1},
                                                   {0.6f, 0.2f, 0.8f, 1},
                                                   {0.95f, 0.95f, 0.95f, 1}}};
    const float side = 76, gap = kGap;
    // Centres the four columns: the swatches take 304 units, the three gaps are added, and half of
    // what remains of the window's 420 is the left margin.
    const float left = (420 - (4 * side + 3 * gap)) / 2;
    for (size_t i = 0; i < swatches.size(); ++i) {
        const float x = left + static_cast<float>(i % 4) * (side + gap);
        // The integer division picks the row before the cast: swatch 5 lands in column 5 % 4 = 1
        // and row 5 / 4 = 1. Casting first would give fractional rows.
        const float y = -84.0f - static_cast<float>(i / 4) * (side + gap);
        engine::Button* swatch = MakeButton("btnColors" + std::to_string(i), w,
                                            At({0, 1}, {x, y}, {side, side}), "", swatches[i]);
        // The swatch's own colour is the paint it offers: the pressed tint must not change it.
        garage.btnColors.push_back(swatch);
        // A ring marks the swatch being previewed.
        engine::Image* mark = engine::ui::CreateImage("Chosen", swatch->transform(),
                                                      Placement::Stretch(-7), pictures::Ring());
        // The negative inset makes the ring reach 7 units past the swatch on each side. BuildCars
        // looks it up by the name Chosen, and it ignores the pointer so that presses reach the
        // swatch.
        mark->raycastTarget = false;
        mark->gameObject().SetActive(false);
    }
    engine::ui::CreateImage("Coin", w, At({0.5f, 0}, {-70, 112}, {28, 28}), pictures::Coin())
        ->raycastTarget = false;
    // This price is fixed text and no presenter field is given it, so a different repaint price
    // has to be typed in here as well.
    Label("Price", w, At({0.5f, 0}, {20, 106}, {160, 40}), "500 PER PAINT", 20, kGold, true);
    garage.btnApplyColor =
        MakeButton("btnApplyColor", w, At({0.5f, 0}, {-98, 24}, {180, 64}), "APPLY", kPositive);
    garage.btnColorClose =
        MakeButton("btnColorClose", w, At({0.5f, 0}, {98, 24}, {180, 64}), "CLOSE");
    window->gameObject().SetActive(false);
}

// The bonus page: a board with the prize strip and the marker, start and close.
void BuildBonus(CarsViewPresenter& garage, Transform& panel) {
    // Below the top bar, so the tickets stay in sight while playing.
    Placement below = Placement::Stretch();
    below.size = {0, -88};
    // On a stretched placement the size is a difference from the parent: -88 takes 88 off the
    // height, and the shift of -44, half of that, puts the whole cut at the top while the bottom
    // edge stays where it was.
    below.anchoredPosition = {0, -44};
    engine::Image* page = engine::ui::CreateImage("imgBonus", panel, below, nullptr, kBackdrop);
    garage.imgBonus = &page->gameObject();
    Transform& p = page->transform();
    Label("Title", p, At({0.5f, 1}, {0, -20}, {600, 48}), "BONUS GAME", 36, kText, true);
    Label("Hint", p, At({0.5f, 1}, {0, -74}, {800, 30}),
          "One ticket per spin. The marked prize wins.", 20, kMuted);
    engine::Image* board = engine::ui::CreateImage(
        "BonusBoard", p, At({0.5f, 0.5f}, {0, 10}, {1140, 230}), nullptr, kCard);
    auto* bonus = page->gameObject().AddComponent<Bonus>();
    const float width = 159;  // six pictures fill 954 units, twice the wrap limit
    for (int i = 0; i < pictures::kPrizes; ++i) {
        // The tile is fully transparent and spans the full step of 159, while the visible face is
        // inset by 6, which leaves 12 units between neighbouring faces.
        engine::Image* tile =
            engine::ui::CreateImage("imgBonus" + std::to_string(i), board->transform(),
                                    At({0.5f, 0.5f}, {0, 0}, {width, 190}), nullptr, {0, 0, 0, 0});
        tile->raycastTarget = false;
        // Centres run from -318 in steps of 159, so the sixth tile is at -318 + 795 = 477. The
        // strip is therefore not centred on the board at the start.
        tile->transform().localPosition({-318.0f + width * static_cast<float>(i), 0, 0});
        engine::Image* face = engine::ui::CreateImage("Face", tile->transform(),
                                                      Placement::Stretch(6), nullptr, kWindow);
        face->raycastTarget = false;
        engine::ui::CreateImage("Picture", face->transform(), At({0.5f, 1}, {0, -8}, {131, 114}),
                                pictures::Prize(i))
            ->raycastTarget = false;
        Label("Name", face->transform(), At({0.5f, 0}, {0, 10}, {140, 34}), Bonus::PrizeCaption(i),
              20, kText, true);
        // The list order is the prize index, the same one that chose the picture and the caption
        // above; it must stay that way for the shown prize to match its number.
        bonus->imgBonus.push_back(tile);
    }
    // Created after the tiles so that its translucent yellow lies over them. It is 167 wide, 4
    // units more than a tile on each side.
    bonus->check = engine::ui::CreateImage("check", board->transform(),
                                           At({0.5f, 0.5f}, {0, 0}, {width + 8, 210}), nullptr,
                                           {1.0f, 0.8f, 0.2f, 0.28f});
    bonus->check->raycastTarget = false;
    // Fast at first, easing to a stop at the end of the spin.
    bonus->ac = engine::AnimationCurve::EaseInOut(0, 7, 1, 1);
    // The winner pops a little past double size and settles at double.
    bonus->ac2 = engine::AnimationCurve(
        {{0, 0.5f, 0, 4}, {0.18f, 1.1f, 0, 0}, {0.3f, 1, 0, 0}, {1, 1, 0, 0}});
    garage.btnBonusStart =
        MakeButton("btnBonusStart", p, At({0.5f, 0}, {-120, 24}, {220, 64}), "", kPositive);
    Label("Caption", garage.btnBonusStart->transform(), At({0, 0.5f}, {14, 0}, {120, 48}), "SPIN",
          28, kText, true);
    engine::ui::CreateImage("Ticket", garage.btnBonusStart->transform(),
                            At({1, 0.5f}, {-50, 0}, {40, 40}), pictures::Ticket())
        ->raycastTarget = false;
    Label("Cost", garage.btnBonusStart->transform(), At({1, 0.5f}, {-12, 0}, {36, 40}), "1", 24,
          kText, true);
    garage.btnBonusBack =
        MakeButton("btnBonusBack", p, At({0.5f, 0}, {120, 24}, {220, 64}), "CLOSE");
    bonus->btnBonusStart = garage.btnBonusStart;
    bonus->btnBonusBack = garage.btnBonusBack;
    garage.bonus = bonus;
    page->gameObject().SetActive(false);
}

}  // namespace

// Puts the presenter on an active holder and the visible parts on a panel below it, then fills the
// presenter's fields piece by piece. The order matters in two ways: the showcase reads buttons
// that the statistics and paint builders have stored, and later objects are drawn over earlier
// ones.
CarsViewPresenter* BuildCars(Transform& canvas, Transform& carPos) {
    auto* garage =
        Group("CarsViewPresenter", canvas, Placement::Stretch())->AddComponent<CarsViewPresenter>();
    garage->CarPos = &carPos.gameObject();
    // No backdrop: the turntable shows through the middle of the screen.
    engine::GameObject* panel = Group("CarsPanel", garage->transform(), Placement::Stretch());
    garage->UIGameObject = panel;
    Transform& p = panel->transform();

    // Top bar. The cross-promotion icon takes the top-left corner (to x 92, y -156).
    garage->btnBack = MakeButton("btnBack", p, At({0, 1}, {110, -16}, {150, kBarHeight}), "BACK");
    garage->txtPlayerCoin = Counter("CoinPlate", "txtPlayerCoin", p,
                                    At({0.5f, 1}, {-130, -16}, {220, kBarHeight}), false);
    garage->txtPlayerTickets = Counter("TicketPlate", "txtPlayerTickets", p,
                                       At({0.5f, 1}, {110, -16}, {180, kBarHeight}), true);
    garage->btnGetFree = MakeButton("btnGetFree", p, At({1, 1}, {-206, -16}, {200, kBarHeight}),
                                    "FREE COINS", kPositive);
    garage->btnGetFree->gameObject().AddComponent<QorinSDK::SelfAds::IconAni>();
    garage->btnSet =
        MakeButton("btnSet", p, At({1, 1}, {-kMargin, -16}, {170, kBarHeight}), "SETTINGS");

    // Left column: store and platform shortcuts.
    const std::array<std::pair<const char*, const char*>, 4> shortcuts = {
        {{"btnRate", "RATE"}, {"btnShare", "SHARE"}, {"btnRank", "RANK"}, {"btnLevel", "AWARDS"}}};
    std::array<engine::Button*, 4> column{};
    // The heights 114, 38, -38 and -114 centre the four shortcuts on the screen's middle, with 16
    // units between the 60 high buttons.
    for (size_t i = 0; i < shortcuts.size(); ++i)
        column[i] =
            MakeButton(shortcuts[i].first, p,
                       At({0, 0.5f}, {kMargin, 114.0f - 76.0f * static_cast<float>(i)}, {84, 60}),
                       shortcuts[i].second, kSecondary, 16);
    garage->btnRate = column[0];
    garage->btnShare = column[1];
    garage->btnRank = column[2];
    garage->btnLevel = column[3];

    // Browsing arrows on both sides of the turntable.
    garage->btnPreCar =
        MakeButton("btnPreCar", p, At({0, 0.5f}, {124, 0}, {80, 120}), "<", kSecondary, 48);
    // The right arrow stands 464 in from the edge to stay clear of the 420 wide statistics and
    // paint windows, whose own margin comes on top.
    garage->btnNextCar =
        MakeButton("btnNextCar", p, At({1, 0.5f}, {-464, 0}, {80, 120}), ">", kSecondary, 48);

    // Both must run before the showcase loops below: until then the upgrade button pointers are
    // not assigned and the swatch list is not filled.
    BuildStatistics(*garage, p);
    BuildPaint(*garage, p);

    // The browsed car's name and class above the turntable.
    auto* showcase = panel->AddComponent<GarageShowcase>();
    engine::Image* title = engine::ui::CreateImage(
        "CarTitle", p, At({0.5f, 1}, {-190, -92}, {440, 90}), nullptr, {0, 0, 0, 0.55f});
    title->cornerRadius = kRadius;
    title->raycastTarget = false;
    showcase->carName = Label("txtCarName", title->transform(), At({0.5f, 1}, {0, -6}, {420, 46}),
                              "", 36, kText, true);
    showcase->carClass = Label("txtCarClass", title->transform(), At({0.5f, 0}, {0, 8}, {420, 28}),
                               "", 18, kGold, true);
    for (engine::Button* b :
         {garage->btnUpSpeed, garage->btnUpBrake, garage->btnUpFuel, garage->btnUpAcc})
        showcase->upgradeFaces.push_back(b->GetComponent<engine::Image>());
    for (engine::Button* b : garage->btnColors) {
        showcase->swatches.push_back(b->GetComponent<engine::Image>());
        // Swatches and rings are parallel lists, so one index serves both. The result of Find is
        // used without a test, so the ring must keep the name it gets in BuildPaint.
        showcase->chosen.push_back(&b->transform().Find("Chosen")->gameObject());
    }
    showcase->availableFace = kPositive;
    showcase->lockedFace = {0.32f, 0.34f, 0.38f, 0.7f};

    // Bottom row: paint, bonus, daily reward; then buy or go on at the right.
    garage->btnColor =
        MakeButton("btnColor", p, At({0, 0}, {kMargin, kMargin}, {170, 64}), "PAINT");
    garage->btnBonus =
        MakeButton("btnBonus", p, At({0, 0}, {kMargin + 170 + kGap, kMargin}, {170, 64}), "BONUS");
    engine::Button* daily =
        MakeButton("btnDaily", p, At({0, 0}, {kMargin + 2 * (170 + kGap), kMargin}, {170, 64}),
                   "DAILY", kAccent);
    daily->gameObject().AddComponent<QorinSDK::SelfAds::IconAni>();

    engine::Image* lockPlate = engine::ui::CreateImage(
        "objLock", p, At({1, 0}, {-kMargin, kMargin}, {430, 64}), nullptr, {0, 0, 0, 0.6f});
    // The lock plate and the NEXT group share the bottom-right corner, so one has to be hidden
    // while the other is up. Both are left active here.
    garage->objLock = &lockPlate->gameObject();
    Transform& l = lockPlate->transform();
    engine::ui::CreateImage("Lock", l, At({0, 0.5f}, {10, 0}, {44, 44}), pictures::Lock())
        ->raycastTarget = false;
    engine::ui::CreateImage("Coin", l, At({0, 0.5f}, {66, 0}, {30, 30}), pictures::Coin())
        ->raycastTarget = false;
    garage->txtCarCoin =
        Label("txtCarCoin", l, At({0, 0.5f}, {104, 0}, {150, 56}), "0", 30, kGold, true);
    garage->txtCarCoin->alignment = engine::Text::Align::MiddleLeft;
    garage->btnBuyCar =
        MakeButton("btnBuyCar", l, At({1, 0.5f}, {0, 0}, {160, 64}), "BUY", kPositive, 30);

    // The group has the place and size and the button fills it, so switching objNext takes the
    // button with it.
    engine::GameObject* next = Group("objNext", p, At({1, 0}, {-kMargin, kMargin}, {220, 64}));
    garage->objNext = next;
    garage->btnNext =
        MakeButton("btnNext", next->transform(), Placement::Stretch(), "NEXT", kAccent, 30);

    BuildBonus(*garage, p);
    BuildGarageReplays(p);
    panel->SetActive(false);
    return garage;
}

// Unlike the garage screen, this panel carries its component itself and is returned still active,
// so hiding the panel also makes the component inactive.
Sign* BuildSign(Transform& canvas) {
    engine::Image* panel = Blocker("Sign", canvas, kDim);
    auto* sign = panel->gameObject().AddComponent<Sign>();
    engine::Image* window =
        Window("Window", panel->transform(), At({0.5f, 0.5f}, {0, 0}, {820, 470}), "DAILY REWARD");
    Transform& w = window->transform();
    sign->btnClose = MakeButton("btnClose", w, At({1, 1}, {-12, -14}, {48, 48}), "X");
    // One text per reward, written by hand. With a larger kRewards the array would end in null
    // pointers, and the card offsets below, which assume four, would no longer be centred.
    static const std::array<const char*, Sign::kRewards> rewards = {
        "1 TICKET", "1 TICKET + 2000", "1 TICKET + 5000", "2 TICKETS + 7000"};
    for (int i = 0; i < Sign::kRewards; ++i) {
        // Subtracting 1.5 centres four cards: x is -285, -95, 95 and 285. At 170 wide they leave
        // gaps of 20, and the outer edges at 370 stay within the window's half width of 410.
        const float x = (i - 1.5f) * 190.0f;
        engine::Image* card =
            engine::ui::CreateImage("Day" + std::to_string(i + 1), w,
                                    At({0.5f, 0.5f}, {x, 30}, {170, 220}), nullptr, kCard);
        card->raycastTarget = false;
        Transform& c = card->transform();
        Label("Caption", c, At({0.5f, 1}, {0, -10}, {160, 34}), "DAY " + std::to_string(i + 1), 24,
              kText, true);
        // The first day gives a ticket alone and shows one; the other three share the picture of
        // prize 0.
        engine::ui::CreateImage("Picture", c, At({0.5f, 0.5f}, {0, 8}, {96, 84}),
                                i == 0 ? pictures::Ticket() : pictures::Prize(0))
            ->raycastTarget = false;
        Label("Reward", c, At({0.5f, 0}, {0, 12}, {164, 30}), rewards[static_cast<size_t>(i)], 17,
              kGold, true);
        engine::Image* mark = engine::ui::CreateImage(
            "Geteds" + std::to_string(i), c, At({1, 1}, {-6, -6}, {44, 44}), pictures::Claimed());
        mark->raycastTarget = false;
        sign->Geteds.push_back(mark);
    }
    sign->txtNextSginTime =
        Label("txtNextSginTime", w, At({0.5f, 0}, {0, 104}, {420, 36}), "", 26, kMuted, true);
    sign->btnSign =
        MakeButton("btnSign", w, At({0.5f, 0}, {0, 28}, {240, 64}), "CLAIM", kPositive, 30);
    return sign;
}

}  // namespace content::garage
