#include "screens/ControlBindings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/JsonValue.h"
#include "platform/services/Settings.h"

using engine::GamepadButton;
using engine::KeyCode;
namespace Input = engine::Input;

namespace {

struct ActionInfo {
    std::string_view name;
    std::string_view label;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
};

const std::array<ActionInfo, ControlBindings::kActions>& Actions() {
    static const std::array<ActionInfo, ControlBindings::kActions> actions = {{
        {"throttle", "Throttle", {KeyCode::Up, KeyCode::W}, {}},
        {"brake", "Brake", {KeyCode::Down, KeyCode::S}, {}},
        {"steerLeft", "Steer left", {KeyCode::Left, KeyCode::A}, {GamepadButton::DpadLeft}},
        {"steerRight", "Steer right", {KeyCode::Right, KeyCode::D}, {GamepadButton::DpadRight}},
        {"boost", "Boost", {KeyCode::Space}, {GamepadButton::South}},
        {"horn", "Horn", {KeyCode::H}, {GamepadButton::North}},
        {"camera", "Change camera", {KeyCode::C}, {GamepadButton::West}},
        {"pause", "Pause / resume", {KeyCode::Escape}, {GamepadButton::Start}},
    }};
    return actions;
}

size_t Index(ControlAction action) {
    return static_cast<size_t>(action) < ControlBindings::kActions ? static_cast<size_t>(action)
                                                                   : 0;
}

// The names of a `keys` or `buttons` member (a string or an array of strings), resolved by
// `lookup`; unusable entries are logged. Empty when nothing usable was given.
template <typename Code, typename Lookup>
std::vector<Code> ReadNames(const engine::JsonValue& member, std::string_view where, Code unknown,
                            Lookup lookup) {
    std::vector<engine::JsonValue> entries;
    if (member.isString()) {
        entries.push_back(member);
    } else if (member.isArray()) {
        for (size_t i = 0; i < member.size(); ++i)
            entries.push_back(member.at(i));
    } else {
        engine::Log::Error("controls: " + std::string(where) +
                           " is not a name or a list of names; ignored");
        return {};
    }
    std::vector<Code> codes;
    for (const engine::JsonValue& entry : entries) {
        Code code = entry.isString() ? lookup(entry.asString()) : unknown;
        if (code == unknown) {
            engine::Log::Error("controls: " + std::string(where) + " has an unknown name " +
                               entry.Dump() + "; ignored");
            continue;
        }
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

struct Loaded {
    bool loaded = false;
    ControlBindings::Table table;
};
Loaded& Current() {
    static Loaded current;
    return current;
}

}  // namespace

std::string_view ControlBindings::Name(ControlAction action) {
    return Actions()[Index(action)].name;
}

std::string_view ControlBindings::Label(ControlAction action) {
    return Actions()[Index(action)].label;
}

ControlBinding ControlBindings::Default(ControlAction action) {
    const ActionInfo& info = Actions()[Index(action)];
    return {info.keys, info.buttons};
}

ControlBindings::Table ControlBindings::FromSettings(const engine::Settings& settings) {
    Table table;
    for (size_t i = 0; i < kActions; ++i)
        table[i] = Default(static_cast<ControlAction>(i));
    std::optional<std::string> text = settings.GetJson("controls");
    if (!text)
        return table;
    std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(*text);
    if (!doc || !doc->isObject()) {
        engine::Log::Error("controls: the controls setting is not an object; defaults kept");
        return table;
    }
    for (const std::string& name : doc->keys()) {
        size_t i = 0;
        while (i < kActions && Actions()[i].name != name)
            ++i;
        if (i == kActions) {
            engine::Log::Error("controls: unknown action \"" + name + "\"; ignored");
            continue;
        }
        engine::JsonValue entry = (*doc)[name];
        if (!entry.isObject()) {
            engine::Log::Error("controls: " + name + " is not an object; defaults kept");
            continue;
        }
        if (entry.has("keys")) {
            auto keys = ReadNames(entry["keys"], name + ".keys", KeyCode::None,
                                  [](const std::string& n) { return Input::KeyFromName(n); });
            if (!keys.empty())
                table[i].keys = std::move(keys);
        }
        if (entry.has("buttons")) {
            auto buttons = ReadNames(entry["buttons"], name + ".buttons", GamepadButton::Count,
                                     [](const std::string& n) { return Input::ButtonFromName(n); });
            if (!buttons.empty())
                table[i].buttons = std::move(buttons);
        }
    }
    return table;
}

const ControlBinding& ControlBindings::Of(ControlAction action) {
    Loaded& current = Current();
    if (!current.loaded) {
        current.table = FromSettings(engine::Settings::Game());
        current.loaded = true;
    }
    return current.table[Index(action)];
}

void ControlBindings::Reload() {
    Current().loaded = false;
}

bool ControlBindings::Held(ControlAction action) {
    const ControlBinding& b = Of(action);
    for (KeyCode k : b.keys)
        if (Input::GetKey(k))
            return true;
    for (GamepadButton g : b.buttons)
        if (Input::GetButton(g))
            return true;
    return false;
}

bool ControlBindings::Pressed(ControlAction action) {
    const ControlBinding& b = Of(action);
    for (KeyCode k : b.keys)
        if (Input::GetKeyDown(k))
            return true;
    for (GamepadButton g : b.buttons)
        if (Input::GetButtonDown(g))
            return true;
    return false;
}

std::string ControlBindings::KeysText(ControlAction action) {
    std::string text;
    for (KeyCode k : Of(action).keys)
        text += (text.empty() ? "" : " / ") + std::string(Input::KeyName(k));
    return text;
}

std::string ControlBindings::ButtonsText(ControlAction action) {
    std::string text;
    for (GamepadButton g : Of(action).buttons)
        text += (text.empty() ? "" : " / ") + std::string(Input::ButtonName(g));
    return text;
}
