#pragma once
// Which keys and controller buttons stand for each race control. The defaults are the
// controls table of the README; the `controls` member of settings.json in the data directory
// replaces them action by action:
//
//   "controls": {"boost": {"keys": ["Left Shift"], "buttons": ["rightshoulder"]},
//                "horn": {"keys": "B"}}
//
// `keys` and `buttons` are a name or a list of names (the engine's names or the window
// layer's, SDL's), or null for none; a member that is left out keeps its defaults. A name nobody
// knows, an action nobody knows or a member of the wrong type is logged and skipped; a list with no
// usable name keeps the defaults, so a bad file never leaves a control without a key (nor
// does null for the keys of the throttle, brake, steering or pause). The
// triggers always work the pedals besides whatever is bound here.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Input.h"

namespace engine {
class Settings;
}

enum class ControlAction : std::uint8_t {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Boost,
    Horn,
    Camera,
    Pause,
    Count
};

struct ControlBinding {
    std::vector<engine::KeyCode> keys;
    std::vector<engine::GamepadButton> buttons;
    bool operator==(const ControlBinding&) const = default;
};

// The places of a binding the controls page shows: two keys and one controller button.
enum class BindingSlot : std::uint8_t { Key1, Key2, Button };

// What putting a key or button in a slot did.
struct BindingChange {
    enum class Result : std::uint8_t {
        Unchanged,  // it was there already
        Assigned,   // it was free (or this action's own other key: the two changed places)
        Swapped,    // `other` had it and now has the one it replaced
        Taken,      // `other` had it and keeps its other keys or buttons
        Refused,    // it is `other`'s only key or button: nothing changed
        Reserved,   // the game keeps it for itself (full screen): nothing changed
        Cleared,    // the slot is empty now
        Needed,     // it is the last key of a control a race cannot do without: kept
    };
    Result result = Result::Unchanged;
    ControlAction other = ControlAction::Count;
    bool operator==(const BindingChange&) const = default;
};

class ControlBindings {
  public:
    static constexpr size_t kActions = static_cast<size_t>(ControlAction::Count);
    using Table = std::array<ControlBinding, kActions>;

    // The action's member name in settings.json ("throttle", "steerLeft").
    static std::string_view Name(ControlAction action);
    // The action's label on the controls page ("Steer left").
    static std::string_view Label(ControlAction action);
    static ControlBinding Default(ControlAction action);
    // The defaults with `settings`' `controls` member laid over them.
    static Table FromSettings(const engine::Settings& settings);

    // The bindings in force: read from the game's settings on first use.
    static const ControlBinding& Of(ControlAction action);
    static const Table& InForce();
    // Reads the game's settings again (after they were replaced).
    static void Reload();

    // Any bound key or button held / pressed this frame.
    static bool Held(ControlAction action);
    static bool Pressed(ControlAction action);
    static bool Held(const ControlBinding& binding);
    static bool Pressed(const ControlBinding& binding);
    // "Up / W" and "dpleft / A" style text for the controls page.
    static std::string KeysText(ControlAction action);
    static std::string ButtonsText(ControlAction action);

    // The bindings in force, and the README's.
    static Table Current();
    static Table Defaults();
    // Puts `key` (or `button`) in `slot` of `action`. Another action that uses it gets the key
    // it replaces in exchange, or just lets it go when it has others; when it is that action's
    // only key or button (and there is none to give back) nothing changes, so no action is ever
    // left without a key, nor one that had a button without a button.
    static BindingChange Assign(Table& table, ControlAction action, BindingSlot slot,
                                engine::KeyCode key);
    static BindingChange Assign(Table& table, ControlAction action, BindingSlot slot,
                                engine::GamepadButton button);
    // Empties `slot` of `action` (a second key moves up when the first goes). The last key of
    // the throttle, the brake, either steering or the pause is Needed and stays: without it a
    // player at the keyboard could not drive or stop a race; so is the steering's last button
    // (the button scheme steers a controller with it; the triggers always work the pedals).
    static BindingChange Clear(Table& table, ControlAction action, BindingSlot slot);
    // Whether `action` must keep at least one key, or at least one button.
    static bool NeedsAKey(ControlAction action);
    static bool NeedsAButton(ControlAction action);
    // The `controls` member that gives `table`: the actions that differ from the defaults, each
    // with its keys and buttons. None when every action has its defaults.
    static std::optional<std::string> ToJson(const Table& table);
    // Puts `table` in force at once (the game's settings too, so Reload() keeps it).
    static void Use(const Table& table);
    // Use(), then writes the `controls` member of the settings file `file`, keeping the file's
    // other members. False with a reason when the file could not be written.
    static bool Save(const Table& table, const std::filesystem::path& file, std::string& error);

    // What the controls page calls keys and buttons: "Left Shift", "A", "LB", "D-pad left".
    static std::string KeyCaption(engine::KeyCode key);
    static std::string_view ButtonCaption(engine::GamepadButton button);
};
