/*
 * Builds the key binding page with one row per control action, each holding two keyboard cells and
 * one controller cell, plus a hint line and the reset and close buttons. The presenter component
 * sits on a holder that stays active, while the dimmed panel below it starts hidden and is what
 * gets shown. The builder creates the objects and hands their pointers to the presenter through
 * public fields and its list of rows; it attaches no click handlers and leaves the cell texts at a
 * dash. Rows follow the order of ControlAction, and cells follow the slot order Key1, Key2, Pad.
 */
#include "content/ControlsPage.h"

#include <string>

#include "content/GarageUi.h"
#include "screens/ControlsViewPresenter.h"

namespace content {

using namespace content::garageui;
using engine::Transform;

namespace {

// A thin accent bar along the bottom of a control: the one the keys or the d-pad would take.
engine::GameObject* Mark(Transform& control, float width) {
    engine::Image* bar = engine::ui::CreateImage(
        "Chosen", control, At({0.5f, 0}, {0, 3}, {width, 4}), nullptr, kAccent);
    // The bar lies over the button's lower edge, so it must let the pointer through to the button.
    bar->raycastTarget = false;
    bar->cornerRadius = kRoundRadius;
    bar->gameObject().SetActive(false);
    return &bar->gameObject();
}

}  // namespace

ControlsViewPresenter* BuildControlsPage(Transform& parent, engine::GameObject* settingsWindow) {
    engine::GameObject* holder = Group("ControlsViewPresenter", parent, Placement::Stretch());
    auto* page = holder->AddComponent<ControlsViewPresenter>();
    page->returnTo = settingsWindow;
    page->cellColor = kCard;
    page->captureColor = kAccent;
    page->hintColor = kMuted;
    page->warnColor = kGold;
    engine::Image* panel = Blocker("ControlsPanel", holder->transform(), kDim);
    page->UIGameObject = &panel->gameObject();

    constexpr float kWidth = 1040, kHeight = 660;
    engine::Image* window = Window("imgControls", panel->transform(),
                                   At({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight}), "CONTROLS");
    Transform& w = window->transform();

    // Columns: the action's name, two keys, one controller button.
    constexpr float kNameX = 40, kNameW = 280, kCellW = 200, kKey1X = 340, kKey2X = 556,
                    kPadX = 800, kRowTop = 122, kPitch = 52, kRowH = 46;
    auto header = [&](const char* name, const char* text, float x, float width) {
        Label(name, w, At({0, 1}, {x, -80}, {width, 30}), text, kFontCaption, kMuted, true)
            ->alignment = engine::Text::Align::MiddleCenter;
    };
    Label("HeadAction", w, At({0, 1}, {kNameX, -80}, {kNameW, 30}), "ACTION", kFontCaption, kMuted,
          true)
        ->alignment = engine::Text::Align::MiddleLeft;
    // One caption spans both key columns: 556 + 200 - 340 gives a width of 416.
    header("HeadKeys", "KEYBOARD", kKey1X, kKey2X + kCellW - kKey1X);
    header("HeadPad", "CONTROLLER", kPadX, kCellW);

    // Columns and prefixes are both indexed by slot, so a new slot needs an entry in each.
    const std::array<float, ControlsViewPresenter::kSlots> columns = {kKey1X, kKey2X, kPadX};
    static constexpr std::array<const char*, ControlsViewPresenter::kSlots> prefixes = {
        "Key1", "Key2", "Pad"};
    for (size_t i = 0; i < ControlBindings::kActions; ++i) {
        const auto action = static_cast<ControlAction>(i);
        const std::string id(ControlBindings::Name(action));
        // Offsets run down from the window's top edge, so y is negative: the third row, i = 2,
        // starts at -122 - 104 = -226.
        const float y = -kRowTop - static_cast<float>(i) * kPitch;
        ControlsViewPresenter::Row row;
        row.action = action;
        Label("txtAction_" + id, w, At({0, 1}, {kNameX, y}, {kNameW, kRowH}),
              std::string(ControlBindings::Label(action)), kFontBody, kText)
            ->alignment = engine::Text::Align::MiddleLeft;
        for (size_t s = 0; s < ControlsViewPresenter::kSlots; ++s) {
            const std::string name = std::string(prefixes[s]) + "_" + id;
            engine::Button* cell = MakeButton(
                "btn" + name, w, At({0, 1}, {columns[s], y}, {kCellW, kRowH}), "", kCard);
            Transform& c = cell->transform();
            engine::Text* text =
                Label("txt" + name, c, Placement::Stretch(4), "-", kFontBody, kText, true);
            text->raycastTarget = false;
            row.cells[s] = cell;
            row.texts[s] = text;
            row.marks[s] = Mark(c, kCellW - 24);
        }
        // The row is copied into the list, so its cells have to be filled in first.
        page->rows.push_back(row);
    }

    page->txtControlsHint = Label("txtControlsHint", w, At({0.5f, 0}, {0, 88}, {kWidth - 80, 32}),
                                  "", kFontCaption, kMuted);
    page->btnResetControls = MakeButton("btnResetControls", w, At({0.5f, 0}, {-150, 18}, {240, 56}),
                                        "RESET", kSecondary);
    page->markReset = Mark(page->btnResetControls->transform(), 200);
    page->btnCloseControls =
        MakeButton("btnCloseControls", w, At({0.5f, 0}, {150, 18}, {240, 56}), "BACK", kAccent);
    page->markClose = Mark(page->btnCloseControls->transform(), 200);
    // The close button already has the accent colour, so the default accent bar would not show on
    // it.
    page->markClose->GetComponent<engine::Image>()->color = kText;
    panel->gameObject().SetActive(false);
    return page;
}

}  // namespace content
