#pragma once
// The controls page of the settings (in the garage and in the pause): every race action with
// its two keys and its controller button. Clicking a binding (or choosing it with the arrow
// keys or the d-pad and pressing Return or A) waits for the key or button to put there; Escape
// (or the pad's Back) cancels the wait. A key another action uses changes places with the one
// it replaces, and one that is another action's only key is refused with a line saying so.
// RESET puts the README's table back. Every change is in force at once and written to the
// `controls` member of settings.json in the data directory.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "screens/ControlBindings.h"
#include "screens/PanelBase.h"

class ControlsViewPresenter : public PanelBase<ControlsViewPresenter> {
  public:
    static constexpr size_t kSlots = 3;  // two keys, one controller button

    struct Row {
        ControlAction action = ControlAction::Count;
        std::array<engine::Button*, kSlots> cells{};
        std::array<engine::Text*, kSlots> texts{};
        std::array<engine::GameObject*, kSlots> marks{};  // shown on the chosen cell
    };
    std::vector<Row> rows;
    engine::Button* btnResetControls = nullptr;
    engine::Button* btnCloseControls = nullptr;
    engine::GameObject* markReset = nullptr;
    engine::GameObject* markClose = nullptr;
    engine::Text* txtControlsHint = nullptr;
    // The settings window the page stands in for; shown again when the page closes.
    engine::GameObject* returnTo = nullptr;
    // Shown again when the page closes as well (the pause's cross-promotion banner).
    std::vector<engine::GameObject*> hiddenWhileUp;
    // Where the bindings are written; settings.json in the data directory when empty.
    std::filesystem::path file;
    engine::Color cellColor, captureColor, hintColor, warnColor;

    void Awake() override;
    void Update() override;

    void ShowPanel();
    void HidePanel();
    void OnCellClick(size_t row, BindingSlot slot);
    void OnBtnResetClick();
    // Empties the binding at `row`, `slot` (the last key of a driving control stays).
    void ClearBinding(size_t row, BindingSlot slot);
    bool capturing() const { return capture_.has_value(); }
    // While the page is up, and in the frame it closed, its keys are its own: the race keys
    // leave Escape and the rest alone.
    static bool OwnsKeys();

  private:
    struct Capture {
        size_t row;
        BindingSlot slot;
        long long frame;
    };
    void StartCapture(size_t row, BindingSlot slot);
    void CancelCapture(const std::string& message);
    void Captured(engine::KeyCode key);
    void Captured(engine::GamepadButton button);
    void Answer(const BindingChange& change, const ControlBindings::Table& table,
                const std::string& name, bool button);
    void Apply(const ControlBindings::Table& table, const std::string& message);
    void Refresh();
    void Say(const std::string& message, bool warn = false);
    void Navigate();
    void MoveFocus(int rows, int columns);
    void Activate();
    std::string SlotName(const Row& row, BindingSlot slot) const;

    std::optional<Capture> capture_;
    size_t focusRow_ = 0;  // rows.size() is the RESET / BACK line
    size_t focusColumn_ = 0;
    long long closedFrame_ = -2;
};
