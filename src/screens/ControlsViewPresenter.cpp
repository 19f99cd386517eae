/*
 * Runs the page where a player rebinds the race controls by mouse, keyboard or controller. Each
 * frame Update() either moves a focus mark through the rows or, while `capture_` is set, waits for
 * the press that becomes the new binding. That press goes through Captured() to
 * ControlBindings::Assign() on a copy of the table, and Answer() turns the result into a message
 * and, if something changed, a call to Apply(). Apply() puts the table in force and saves it
 * before Refresh() redraws, because the cells show the bindings in force.
 */
#include "screens/ControlsViewPresenter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "platform/ui/Input.h"
#include "screens/ScreenSounds.h"

using engine::GamepadButton;
using engine::KeyCode;
using Result = BindingChange::Result;
namespace Input = engine::Input;

namespace {

constexpr const char* kHint =
    "Click a binding, then press the key or button for it. Delete or X clears the chosen one.";

bool AnyDown(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k))
            return true;
    return false;
}

bool AnyDown(std::initializer_list<GamepadButton> buttons) {
    for (GamepadButton b : buttons)
        if (Input::GetButtonDown(b))
            return true;
    return false;
}

std::string ActionName(ControlAction action) {
    return std::string(ControlBindings::Label(action));
}

}  // namespace

// `r` and `s` are captured by value, so each cell's handler keeps its own position. The column
// number is cast to BindingSlot, so the cells of a row must stand in the order Key1, Key2, Button.
void ControlsViewPresenter::Awake() {
    PanelBase::Awake();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t s = 0; s < kSlots; ++s)
            RegisterBtn(rows[r].cells[s], RegisterNull([this, r, s] {
                            OnCellClick(r, static_cast<BindingSlot>(s));
                        }));
    RegisterBtn(btnResetControls, RegisterNull([this] { OnBtnResetClick(); }));
    RegisterBtn(btnCloseControls, RegisterNull([this] { HidePanel(); }));
}

// True while the page is up and for the rest of the frame in which it closed. Without that last
// part, the Escape that closes the page could be taken a second time by code that runs later in
// the same frame.
bool ControlsViewPresenter::OwnsKeys() {
    ControlsViewPresenter* page = Instance.get();
    if (!page)
        return false;
    return (page->UIGameObject && page->UIGameObject->activeInHierarchy()) ||
           page->closedFrame_ == engine::Time::frameCount();
}

// Hides what lies behind, then starts with no wait pending and the focus on the first cell,
// whatever state the page was left in.
void ControlsViewPresenter::ShowPanel() {
    screens::PlayClick();
    if (returnTo)
        returnTo->SetActive(false);
    for (engine::GameObject* go : hiddenWhileUp)
        if (go)
            go->SetActive(false);
    Show();
    capture_.reset();
    focusRow_ = 0;
    focusColumn_ = 0;
    Refresh();
    Say(kHint);
}

void ControlsViewPresenter::HidePanel() {
    screens::PlayClick();
    // A wait left set would still be there the next time the page is active, and would take the
    // first press as a binding.
    capture_.reset();
    Hide();
    // Remembered for OwnsKeys(), which still claims the keys during this frame.
    closedFrame_ = engine::Time::frameCount();
    if (returnTo)
        returnTo->SetActive(true);
    for (engine::GameObject* go : hiddenWhileUp)
        if (go)
            go->SetActive(true);
}

void ControlsViewPresenter::OnCellClick(size_t row, BindingSlot slot) {
    if (row >= rows.size())
        return;
    // The focus follows the mouse, so arrow keys or d-pad carry on from the clicked cell.
    focusRow_ = row;
    focusColumn_ = static_cast<size_t>(slot);
    screens::PlayClick();
    StartCapture(row, slot);
}

// Does not check `row` itself; OnCellClick() and Activate() do so before calling.
void ControlsViewPresenter::StartCapture(size_t row, BindingSlot slot) {
    // The frame number lets Update() skip the press that opened the wait. Otherwise the Return or
    // Space that chose a cell could be bound to it at once.
    capture_ = Capture{row, slot, engine::Time::frameCount()};
    Refresh();
    const std::string action = ActionName(rows[row].action);
    if (slot == BindingSlot::Button)
        Say("Press a controller button for " + action + " (Back or Esc cancels, Backspace clears)");
    else
        Say("Press a key for " + action + " (Esc cancels, Backspace clears)");
}

void ControlsViewPresenter::CancelCapture(const std::string& message) {
    // Reset before Refresh(), which draws "..." in the cell for as long as `capture_` is set.
    capture_.reset();
    Refresh();
    Say(message);
}

void ControlsViewPresenter::OnBtnResetClick() {
    screens::PlayClick();
    capture_.reset();
    // The defaults take the same path as any other change, so they are in force and saved at once.
    Apply(ControlBindings::Defaults(), "Every control is back to its default");
}

// Serves both ways of clearing: Backspace during a wait, and the clear keys on a focused cell. Any
// wait ends here, whatever the outcome.
void ControlsViewPresenter::ClearBinding(size_t row, BindingSlot slot) {
    if (row >= rows.size())
        return;
    capture_.reset();
    const ControlAction action = rows[row].action;
    const std::string me = ActionName(action);
    const std::string what = slot == BindingSlot::Button ? "button" : "key";
    // Read before the change, since afterwards the slot may be empty or show the key that moved
    // up.
    const std::string was = SlotName(rows[row], slot);
    ControlBindings::Table table = ControlBindings::Current();
    const BindingChange change = ControlBindings::Clear(table, action, slot);
    switch (change.result) {
        case Result::Cleared:
            Apply(table, was + " no longer does " + me);
            return;
        case Result::Needed:
            // Nothing changed in the table, but a cell that was waiting still shows "..." until it
            // is redrawn.
            Refresh();
            Say(me + " keeps its last " + what + ": give it another " + what + " first", true);
            return;
        default:
            CancelCapture(me + " has no " + what + " there");
            return;
    }
}

// Needs `capture_` to be set, as it names the row and slot; Update() calls it only during a wait.
// The table is a copy, so a refused key leaves the bindings in force alone.
void ControlsViewPresenter::Captured(KeyCode key) {
    ControlBindings::Table table = ControlBindings::Current();
    const BindingChange change =
        ControlBindings::Assign(table, rows[capture_->row].action, capture_->slot, key);
    Answer(change, table, ControlBindings::KeyCaption(key), false);
}

void ControlsViewPresenter::Captured(GamepadButton button) {
    ControlBindings::Table table = ControlBindings::Current();
    const BindingChange change =
        ControlBindings::Assign(table, rows[capture_->row].action, capture_->slot, button);
    Answer(change, table, std::string(ControlBindings::ButtonCaption(button)), true);
}

// Ends the wait with what the press did to the bindings (`table` is the outcome).
void ControlsViewPresenter::Answer(const BindingChange& change, const ControlBindings::Table& table,
                                   const std::string& name, bool button) {
    // Has to be read before `capture_` is reset below, as the row comes from it.
    const std::string me = ActionName(rows[capture_->row].action);
    // Means something only for Swapped, Taken and Refused. For the other results `other` is Count,
    // which Label() answers with the first action's label, and the text goes unused.
    const std::string other = ActionName(change.other);
    const std::string kind = button ? "button" : "key";
    capture_.reset();
    switch (change.result) {
        case Result::Unchanged:
            CancelCapture(me + " already has " + name);
            return;
        case Result::Reserved:
            // The reserved codes are F11 among the keys and Guide among the buttons, hence the two
            // wordings.
            CancelCapture(name + (button ? " belongs to the system" : " is kept for full screen"));
            return;
        case Result::Refused:
            Refresh();
            Say(name + " is the only " + kind + " of " + other + ": give " + other + " another " +
                    kind + " first",
                true);
            return;
        case Result::Swapped:
            // For example, H put on boost in place of Space reads "H now does Boost; Horn took the
            // key it replaced".
            Apply(table,
                  name + " now does " + me + "; " + other + " took the " + kind + " it replaced");
            return;
        case Result::Taken:
            Apply(table, name + " moved from " + other + " to " + me);
            return;
        case Result::Assigned:
            Apply(table, name + " now does " + me);
            return;
        case Result::Cleared:
        case Result::Needed:
            return;  // only clearing answers these
    }
}

// In force at once, then saved; a file that cannot be written keeps the change for this
// session and says so.
void ControlsViewPresenter::Apply(const ControlBindings::Table& table, const std::string& message) {
    // `file` overrides where the change is saved; left empty, it goes to the user settings file in
    // the data directory.
    const std::filesystem::path target =
        file.empty() ? engine::DataDir::Path() / engine::Settings::kUserFile : file;
    std::string error;
    const bool saved = ControlBindings::Save(table, target, error);
    // Redraws whether or not the save worked, because Save() puts the table in force before it
    // writes.
    Refresh();
    if (!saved) {
        engine::Log::Error("controls: not saved: " + error);
        Say(message + " (for this session only: the settings file could not be written)", true);
        return;
    }
    Say(message);
}

// Reads the bindings in force, not a table being edited, so a change shows only after it has been
// applied. "-" marks an empty slot.
std::string ControlsViewPresenter::SlotName(const Row& row, BindingSlot slot) const {
    const ControlBinding& b = ControlBindings::Of(row.action);
    switch (slot) {
        case BindingSlot::Key1:
            return b.keys.empty() ? "-" : ControlBindings::KeyCaption(b.keys[0]);
        case BindingSlot::Key2:
            return b.keys.size() < 2 ? "-" : ControlBindings::KeyCaption(b.keys[1]);
        case BindingSlot::Button:
            // Only the first button has a place on the page, even if the settings bind more.
            if (!b.buttons.empty())
                return std::string(ControlBindings::ButtonCaption(b.buttons[0]));
            // The triggers always work the pedals.
            if (row.action == ControlAction::Throttle)
                return "RT";
            return row.action == ControlAction::Brake ? "LT" : "-";
    }
    return "-";
}

// Redraws every cell from `capture_`, the focus and the bindings in force, so callers change those
// first and then call it. Any text, image or mark that is not set is skipped.
void ControlsViewPresenter::Refresh() {
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t s = 0; s < kSlots; ++s) {
            const bool waiting =
                capture_ && capture_->row == r && capture_->slot == static_cast<BindingSlot>(s);
            if (engine::Text* t = rows[r].texts[s])
                t->text(waiting ? "..." : SlotName(rows[r], static_cast<BindingSlot>(s)));
            if (engine::Button* b = rows[r].cells[s])
                if (auto* face = b->GetComponent<engine::Image>())
                    face->color = waiting ? captureColor : cellColor;
            if (engine::GameObject* mark = rows[r].marks[s])
                mark->SetActive(focusRow_ == r && focusColumn_ == s);
        }
    }
    // The line below the last action holds RESET in column 0 and BACK in column 1, so focusRow_
    // equal to rows.size() is a valid focus.
    if (markReset)
        markReset->SetActive(focusRow_ == rows.size() && focusColumn_ == 0);
    if (markClose)
        markClose->SetActive(focusRow_ == rows.size() && focusColumn_ != 0);
}

void ControlsViewPresenter::Say(const std::string& message, bool warn) {
    if (!txtControlsHint)
        return;
    txtControlsHint->text(message);
    txtControlsHint->color = warn ? warnColor : hintColor;
}

void ControlsViewPresenter::Update() {
    if (!UIGameObject || !UIGameObject->activeInHierarchy())
        return;
    if (!capture_) {
        Navigate();
        return;
    }
    if (capture_->frame == engine::Time::frameCount())
        return;  // the press that asked for the wait is not the answer
    // Tested before the scans below, so Escape and Back always cancel a wait and can't be bound
    // from this page.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::Back)) {
        CancelCapture("Nothing changed");
        return;
    }
    // Backspace clears instead of being bound. Delete has that meaning only in Navigate(), so
    // during a wait it can be bound like other keys.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        ClearBinding(capture_->row, capture_->slot);
        return;
    }
    // A button slot listens to the controller only and a key slot to the keyboard only; the other
    // device's presses are ignored, apart from the cancel and clear inputs above.
    if (capture_->slot == BindingSlot::Button) {
        for (size_t i = 0; i < static_cast<size_t>(GamepadButton::Count); ++i) {
            const auto b = static_cast<GamepadButton>(i);
            if (Input::GetButtonDown(b)) {
                Captured(b);
                // The scan must stop here: Captured() has ended the wait, and a second press in
                // the same frame would read an empty `capture_`. With several pressed together,
                // the lowest value wins.
                return;
            }
        }
        return;
    }
    for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (Input::GetKeyDown(k)) {
            Captured(k);
            return;
        }
    }
}

// The arrow keys or the d-pad choose a binding (or RESET / BACK), Return, Space or the pad's A
// takes it, Escape or the pad's B or Back leaves the page.
void ControlsViewPresenter::Navigate() {
    // Handled first and followed by a return, so nothing else acts on a page that has just closed.
    // The chain below likewise takes at most one step per frame.
    if (AnyDown({KeyCode::Escape}) || AnyDown({GamepadButton::East, GamepadButton::Back})) {
        HidePanel();
        return;
    }
    if (AnyDown({KeyCode::Up}) || AnyDown({GamepadButton::DpadUp}))
        MoveFocus(-1, 0);
    else if (AnyDown({KeyCode::Down}) || AnyDown({GamepadButton::DpadDown}))
        MoveFocus(1, 0);
    else if (AnyDown({KeyCode::Left}) || AnyDown({GamepadButton::DpadLeft}))
        MoveFocus(0, -1);
    else if (AnyDown({KeyCode::Right, KeyCode::Tab}) || AnyDown({GamepadButton::DpadRight}))
        MoveFocus(0, 1);
    else if (AnyDown({KeyCode::Return, KeyCode::Space}) || AnyDown({GamepadButton::South}))
        Activate();
    else if ((AnyDown({KeyCode::Delete, KeyCode::Backspace}) || AnyDown({GamepadButton::West})) &&
             focusRow_ < rows.size())
        ClearBinding(focusRow_, static_cast<BindingSlot>(focusColumn_));
}

void ControlsViewPresenter::MoveFocus(int rowStep, int columnStep) {
    const int lines = static_cast<int>(rows.size()) + 1;
    // Taken from the row being left, which is also the row of a sideways step: two columns on the
    // RESET / BACK line, kSlots elsewhere.
    const int columns = focusRow_ == rows.size() ? 2 : static_cast<int>(kSlots);
    int row = static_cast<int>(focusRow_) + rowStep;
    int column = static_cast<int>(focusColumn_) + columnStep;
    // Adding `lines` before the second remainder handles -1, since % keeps the sign in C++. With
    // eight rows there are nine lines: up from row 0 gives (-1 % 9 + 9) % 9 = 8, the RESET / BACK
    // line.
    row = (row % lines + lines) % lines;
    if (columnStep != 0) {
        column = (column % columns + columns) % columns;
    } else if (static_cast<size_t>(row) == rows.size()) {
        column = column >= 2 ? 1 : 0;  // the key columns lead to RESET, the button one to BACK
    } else if (focusRow_ == rows.size()) {
        // The way back from the bottom line: RESET leads to the first key column and BACK to the
        // last column, the button one.
        column = column == 0 ? 0 : static_cast<int>(kSlots) - 1;
    }
    focusRow_ = static_cast<size_t>(row);
    focusColumn_ = static_cast<size_t>(column);
    Refresh();
}

// Only the binding branch plays the click here, because OnBtnResetClick() and HidePanel() play it
// themselves.
void ControlsViewPresenter::Activate() {
    if (focusRow_ < rows.size()) {
        screens::PlayClick();
        StartCapture(focusRow_, static_cast<BindingSlot>(focusColumn_));
    } else if (focusColumn_ == 0) {
        OnBtnResetClick();
    } else {
        HidePanel();
    }
}
