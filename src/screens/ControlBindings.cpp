/*
 * Keeps the table that maps each race action to its keys and controller buttons, and answers
 * whether an action is held or pressed. The table in force sits in one function-local static; it
 * is filled from the game's settings the first time it is needed, and dropped or replaced by
 * Reload() and Use(). Edits work on a caller's copy: take Current(), change it with Assign() or
 * Clear(), then hand it to Use() or Save(). ToJson() writes the form FromSettings() reads, so a
 * saved table loads back the same way.
 */
#include "screens/ControlBindings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/JsonValue.h"
#include "platform/services/Settings.h"

#include <cctype>

using engine::GamepadButton;
using engine::KeyCode;
namespace Input = engine::Input;

namespace {

// One row of the built-in table. The views point at string literals, so they stay valid for the
// whole run and can be handed out by Name() and Label().
struct ActionInfo {
    std::string_view name;
    std::string_view label;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
};

// Rows are looked up by the numeric value of ControlAction, so their order must follow the enum. A
// new action needs its row at the same position.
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

// Guards every lookup by action: a value outside the table, such as ControlAction::Count, falls
// back to row 0 instead of reading past the end. BindingChange::other is Count when no other
// action is involved, and its label may still be asked for.
size_t Index(ControlAction action) {
    return static_cast<size_t>(action) < ControlBindings::kActions ? static_cast<size_t>(action)
                                                                   : 0;
}

// The names of a `keys` or `buttons` member (a string or an array of strings), resolved by
// `lookup`; unusable entries are logged. Empty when nothing usable was given.
template <typename Code, typename Lookup>
std::vector<Code> ReadNames(const engine::JsonValue& member, std::string_view where, Code unknown,
                            Lookup lookup) {
    // A single string is treated as a list of one, so the loop below handles both forms.
    std::vector<engine::JsonValue> entries;
    if (member.isString()) {
        entries.push_back(member);
    } else if (member.isArray()) {
        for (size_t i = 0; i < member.size(); ++i)
            entries.push_back(member.at(i));
    } else {
        engine::Log::Error("controls: " + std::string(where) +
                           " is not a name, a list of names or null; ignored");
        return {};
    }
    std::vector<Code> codes;
    for (const engine::JsonValue& entry : entries) {
        // An entry that is not a string counts as unknown and is logged the same way; the rest of
        // the list is still read.
        Code code = entry.isString() ? lookup(entry.asString()) : unknown;
        if (code == unknown) {
            engine::Log::Error("controls: " + std::string(where) + " has an unknown name " +
                               entry.Dump() + "; ignored");
            continue;
        }
        // Repeats are dropped and the first position wins, because position decides the slot: W,
        // Up, W gives W in the first slot and Up in the second.
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

// The table in force with a flag saying whether it may be used. While `loaded` is false the
// table's content is stale or empty, so reads have to go through InForce().
struct Loaded {
    bool loaded = false;
    ControlBindings::Table table;
};
Loaded& State() {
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

// Starts from a full table of defaults and replaces only what the settings give in usable form, so
// every early return still hands back a complete table. It does not check whether two actions name
// the same key.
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
        // Linear search by exact, case-sensitive name; ending at kActions means no row matched.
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
        const auto action = static_cast<ControlAction>(i);
        // null and a missing member differ: null empties the list where the action may go without,
        // while a missing member leaves the defaults alone.
        if (entry.has("keys") && entry["keys"].isNull()) {
            if (NeedsAKey(action))
                engine::Log::Error("controls: " + name + " cannot go without a key; defaults kept");
            else
                table[i].keys.clear();
        } else if (entry.has("keys")) {
            auto keys = ReadNames(entry["keys"], name + ".keys", KeyCode::None,
                                  [](const std::string& n) { return Input::KeyFromName(n); });
            // An empty result means nothing usable was named, as with [] or only unknown names, so
            // the default keys stay. Assigning it would leave the action without keys.
            if (!keys.empty())
                table[i].keys = std::move(keys);
        }
        // Same rules as for the keys, but a different set of actions must keep a button: pause may
        // lose its button, yet not its key.
        if (entry.has("buttons") && entry["buttons"].isNull()) {
            if (NeedsAButton(action))
                engine::Log::Error("controls: " + name +
                                   " cannot go without a button; defaults kept");
            else
                table[i].buttons.clear();
        } else if (entry.has("buttons")) {
            auto buttons = ReadNames(entry["buttons"], name + ".buttons", GamepadButton::Count,
                                     [](const std::string& n) { return Input::ButtonFromName(n); });
            if (!buttons.empty())
                table[i].buttons = std::move(buttons);
        }
    }
    return table;
}

// The returned reference is to the shared table itself, so its content changes with a later Use(),
// or with the first read after Reload(). Take Current() for a copy that stays put.
const ControlBindings::Table& ControlBindings::InForce() {
    Loaded& current = State();
    if (!current.loaded) {
        current.table = FromSettings(engine::Settings::Game());
        current.loaded = true;
    }
    return current.table;
}

const ControlBinding& ControlBindings::Of(ControlAction action) {
    return InForce()[Index(action)];
}

// Only marks the table as stale; the settings are read at the next call that needs a binding.
void ControlBindings::Reload() {
    State().loaded = false;
}

bool ControlBindings::Held(ControlAction action) {
    return Held(Of(action));
}

// Takes a binding rather than an action, so it can also test one that is not in force. Keys are
// tried first, and one match is enough.
bool ControlBindings::Held(const ControlBinding& b) {
    for (KeyCode k : b.keys)
        if (Input::GetKey(k))
            return true;
    for (GamepadButton g : b.buttons)
        if (Input::GetButton(g))
            return true;
    return false;
}

bool ControlBindings::Pressed(ControlAction action) {
    return Pressed(Of(action));
}

// Same search as Held(), but on the down edge, so it is true for the frame of the press and not
// while the key stays down.
bool ControlBindings::Pressed(const ControlBinding& b) {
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

ControlBindings::Table ControlBindings::Current() {
    // Without this call State().table could still be empty or stale, since State() itself loads
    // nothing.
    Of(ControlAction::Throttle);  // loads the table on first use
    return State().table;
}

ControlBindings::Table ControlBindings::Defaults() {
    Table table;
    for (size_t i = 0; i < kActions; ++i)
        table[i] = Default(static_cast<ControlAction>(i));
    return table;
}

namespace {

using Result = BindingChange::Result;

// Picks the key or button list of a binding by code type, which lets Put() be written once for
// both.
template <typename Code>
std::vector<Code>& Codes(ControlBinding& b);
template <>
std::vector<KeyCode>& Codes<KeyCode>(ControlBinding& b) {
    return b.keys;
}
template <>
std::vector<GamepadButton>& Codes<GamepadButton>(ControlBinding& b) {
    return b.buttons;
}

// Puts `code` in place `slot` of the action's list and settles it with the other actions that hold
// it. It edits `table` as it goes and may refuse after some edits, so callers pass a copy and drop
// it on Refused.
template <typename Code>
BindingChange Put(ControlBindings::Table& table, ControlAction action, size_t slot, Code code) {
    std::vector<Code>& mine = Codes<Code>(table[Index(action)]);
    auto own = std::find(mine.begin(), mine.end(), code);
    if (own != mine.end()) {
        // Already this action's: at most it changes places with the slot's own.
        if (slot >= mine.size() || mine[slot] == code)
            return {};
        // With Up, W on the throttle, putting W in slot 0 gives W, Up. Swapping avoids holding W
        // twice.
        std::swap(mine[slot], *own);
        return {Result::Assigned};
    }
    const bool hasOld = slot < mine.size();
    // When the slot is empty there is no old code; `code` only fills the variable, and `hasOld`
    // keeps it from being used.
    const Code old = hasOld ? mine[slot] : code;
    BindingChange change{Result::Assigned};
    // Goes through all actions instead of stopping at the first holder, because settings may give
    // one code to several actions.
    for (size_t i = 0; i < ControlBindings::kActions; ++i) {
        if (i == Index(action))
            continue;
        std::vector<Code>& theirs = Codes<Code>(table[i]);
        auto it = std::find(theirs.begin(), theirs.end(), code);
        if (it == theirs.end())
            continue;
        const auto other = static_cast<ControlAction>(i);
        // From the defaults, putting H in boost's first key slot gives the horn Space in return.
        // If the other action already has the old code, handing it over would list it twice, so
        // the branches below decide.
        if (hasOld && std::find(theirs.begin(), theirs.end(), old) == theirs.end()) {
            *it = old;
            change = {Result::Swapped, other};
        } else if (theirs.size() > 1) {
            // Boost's second key slot is empty, so giving it W has nothing to trade: the throttle
            // drops W and keeps Up. Giving it H instead is refused, as H is the horn's only key.
            theirs.erase(it);
            change = {Result::Taken, other};
        } else {
            return {Result::Refused, other};
        }
    }
    // A slot past the end appends, so the list never has gaps: filling the second slot of an empty
    // list puts the code first.
    if (slot < mine.size())
        mine[slot] = code;
    else
        mine.push_back(code);
    return change;
}

}  // namespace

BindingChange ControlBindings::Assign(Table& table, ControlAction action, BindingSlot slot,
                                      KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count || slot == BindingSlot::Button)
        return {};
    if (key == KeyCode::F11)
        return {Result::Reserved};
    // Put() may have changed some rows before it refuses, so it works on a copy and the caller's
    // table is replaced only on success.
    Table changed = table;
    BindingChange change = Put(changed, action, slot == BindingSlot::Key1 ? 0 : 1, key);
    if (change.result != Result::Refused)
        table = std::move(changed);
    return change;
}

BindingChange ControlBindings::Assign(Table& table, ControlAction action, BindingSlot slot,
                                      GamepadButton button) {
    if (button >= GamepadButton::Count || slot != BindingSlot::Button)
        return {};
    if (button == GamepadButton::Guide)
        return {Result::Reserved};
    Table changed = table;
    BindingChange change = Put(changed, action, 0, button);
    if (change.result != Result::Refused)
        table = std::move(changed);
    return change;
}

// Consulted when null is read from settings and when a slot is cleared. Put() needs no such check,
// since it refuses rather than empty another action's list.
bool ControlBindings::NeedsAKey(ControlAction action) {
    switch (action) {
        case ControlAction::Throttle:
        case ControlAction::Brake:
        case ControlAction::SteerLeft:
        case ControlAction::SteerRight:
        case ControlAction::Pause:
            return true;
        default:
            return false;
    }
}

bool ControlBindings::NeedsAButton(ControlAction action) {
    return action == ControlAction::SteerLeft || action == ControlAction::SteerRight;
}

// Edits `table` directly, which is fine because each refusal comes before the erase. Needed names
// the action itself in `other`.
BindingChange ControlBindings::Clear(Table& table, ControlAction action, BindingSlot slot) {
    ControlBinding& mine = table[Index(action)];
    if (slot == BindingSlot::Button) {
        if (mine.buttons.empty())
            return {};
        if (mine.buttons.size() == 1 && NeedsAButton(action))
            return {Result::Needed, action};
        // The page shows only the first button, so that is the one removed; if settings bound
        // more, the next one moves into view.
        mine.buttons.erase(mine.buttons.begin());
        return {Result::Cleared};
    }
    const size_t at = slot == BindingSlot::Key1 ? 0 : 1;
    if (at >= mine.keys.size())
        return {};
    if (mine.keys.size() == 1 && NeedsAKey(action))
        return {Result::Needed, action};
    // Erasing the first of Up, W leaves W in the first slot and the second slot empty.
    mine.keys.erase(mine.keys.begin() + static_cast<std::ptrdiff_t>(at));
    return {Result::Cleared};
}

std::optional<std::string> ControlBindings::ToJson(const Table& table) {
    std::string body;
    for (size_t i = 0; i < kActions; ++i) {
        const auto action = static_cast<ControlAction>(i);
        // The comparison includes order, so W, Up on the throttle differs from the default Up, W
        // and is written out.
        if (table[i] == Default(action))
            continue;
        // Both lists are written even when only one differs, so the entry does not depend on the
        // defaults for the other.
        std::string keys, buttons;
        for (KeyCode k : table[i].keys)
            keys += (keys.empty() ? "" : ", ") + engine::JsonQuote(Input::KeyName(k));
        for (GamepadButton b : table[i].buttons)
            buttons += (buttons.empty() ? "" : ", ") + engine::JsonQuote(Input::ButtonName(b));
        // null says "none" (an empty list would mean the defaults).
        keys = keys.empty() ? "null" : "[" + keys + "]";
        buttons = buttons.empty() ? "null" : "[" + buttons + "]";
        body += (body.empty() ? "" : ", ") + engine::JsonQuote(Name(action)) +
                ": {\"keys\": " + keys + ", \"buttons\": " + buttons + "}";
    }
    // nullopt, not an empty object, stands for a table with nothing to store.
    if (body.empty())
        return std::nullopt;
    return "{" + body + "}";
}

// Settings and cached table are updated together; if only the table changed, the next Reload()
// would bring the old bindings back.
void ControlBindings::Use(const Table& table) {
    engine::Settings::SetGame(engine::Settings::Game().With("controls", ToJson(table)));
    State().table = table;
    State().loaded = true;
}

bool ControlBindings::Save(const Table& table, const std::filesystem::path& file,
                           std::string& error) {
    // Comes before the write, so the new bindings apply even when the file cannot be written and
    // false is returned.
    Use(table);
    return engine::Settings::WriteMember(file, "controls", ToJson(table), error);
}

std::string ControlBindings::KeyCaption(KeyCode key) {
    const std::string_view name = Input::KeyName(key);
    std::string caption;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A space goes in only where a capital follows a small letter: "LeftShift" becomes "Left
        // Shift", while "F11" stays whole. The casts to unsigned char matter because the character
        // tests are undefined for negative values.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1])))
            caption += ' ';
        caption += name[i];
    }
    return caption;
}

std::string_view ControlBindings::ButtonCaption(GamepadButton button) {
    // Captions are indexed by the button's numeric value, so their order must follow
    // GamepadButton. Count and anything beyond it give an empty view.
    static constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)>
        captions = {"A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
                    "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    const auto i = static_cast<size_t>(button);
    return i < captions.size() ? captions[i] : std::string_view{};
}
