#pragma once
// Which keys and controller buttons stand for each race control. The defaults are the
// controls table of the README; the `controls` member of settings.json in the data directory
// replaces them action by action:
//
//   "controls": {"boost": {"keys": ["Left Shift"], "buttons": ["rightshoulder"]},
//                "horn": {"keys": "B"}}
//
// `keys` and `buttons` are a name or a list of names (the engine's names or the window
// layer's, SDL's); a member that is left out keeps its defaults. A name nobody knows, an
// action nobody knows or a member of the wrong type is logged and skipped; a list with no
// usable name keeps the defaults, so a bad file never leaves a control without a key. The
// triggers always work the pedals besides whatever is bound here.

#include <array>
#include <cstdint>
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
    // Reads the game's settings again (after they were replaced).
    static void Reload();

    // Any bound key or button held / pressed this frame.
    static bool Held(ControlAction action);
    static bool Pressed(ControlAction action);
    // "Up / W" and "dpleft / A" style text for the controls page.
    static std::string KeysText(ControlAction action);
    static std::string ButtonsText(ControlAction action);
};
