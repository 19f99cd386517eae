/*
 * Stores the state of keys, mouse, gamepad and tilt sensor, which the Set functions write and the
 * Get functions read. Buttons of each family keep a held flag plus down and up edges; the edges
 * last until detail::EndFrame clears them, so input has to be fed before the frame's readers run.
 * Setters that can raise edges go through Feed, while plain values such as the mouse position are
 * written directly. Names are matched against fixed tables first and then passed to optional
 * lookup functions.
 */
#include "platform/ui/Input.h"

#include <array>
#include <cctype>

#include "platform/ui/InterfaceSystem.h"

namespace engine::Input {

namespace {

constexpr size_t kKeys = size_t(KeyCode::Count);
constexpr size_t kButtons = size_t(GamepadButton::Count);
constexpr size_t kAxes = size_t(GamepadAxis::Count);
constexpr int kMouseButtons = 3;

// Held / went down / went up, per frame, for one family of buttons.
template <size_t N>
struct Buttons {
    std::array<bool, N> held{}, down{}, up{};
    size_t heldCount = 0;  // entries of `held` set
    bool edges = false;    // some entry of `down` or `up` set
    void Set(size_t i, bool value) {
        // A repeated report of the same state, such as key repeat, raises no second down edge and
        // leaves heldCount correct.
        if (held[i] == value)
            return;
        held[i] = value;
        // A press and release within one frame leave held false with both edges set, so a quick
        // tap can still be seen through the down edge.
        heldCount = value ? heldCount + 1 : heldCount - 1;
        (value ? down : up)[i] = true;
        edges = true;
    }
    void EndFrame() {
        if (!edges)
            return;
        down.fill(false);
        up.fill(false);
        edges = false;
    }
    void Clear() {
        held.fill(false);
        heldCount = 0;
        // Forces EndFrame past its early return, so both edge arrays are wiped. Nothing gets an up
        // edge this way.
        edges = true;  // cleared below
        EndFrame();
    }
    // Pending edges count as activity: a button released this frame is not idle until EndFrame has
    // run.
    bool idle() const { return heldCount == 0 && !edges; }
};

struct InputState {
    Buttons<kKeys> keys;
    Buttons<kMouseButtons> mouse;
    Buttons<kButtons> pad;
    std::array<float, kAxes> axes{};
    bool padConnected = false;
    Vector2 mousePos;
    bool hasSensor = false;
    Vector3 sensor{0, 0, -1};
    float emulatedTilt = 0.15f;
};

InputState& State() {
    static InputState s;
    return s;
}

// Touching the state makes sure the frame edges get cleared.
InputState& Feed() {
    InterfaceSystem::Get();
    return State();
}

// The order must match KeyCode, because KeyFromName turns a position in this table into a key and
// KeyName reads it back the same way.
constexpr std::array<std::string_view, kKeys> kNames = {
    "None",    "A",        "B",     "C",         "D",          "E",           "F",
    "G",       "H",        "I",     "J",         "K",          "L",           "M",
    "N",       "O",        "P",     "Q",         "R",          "S",           "T",
    "U",       "V",        "W",     "X",         "Y",          "Z",           "0",
    "1",       "2",        "3",     "4",         "5",          "6",           "7",
    "8",       "9",        "Space", "Return",    "Escape",     "Backspace",   "Tab",
    "Delete",  "Insert",   "Home",  "End",       "PageUp",     "PageDown",    "Left",
    "Right",   "Up",       "Down",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "F1",    "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",       "F8",    "F9",        "F10",        "F11",         "F12",
    "Minus",   "Equals",   "Comma", "Period",    "Slash",
};

constexpr std::array<std::string_view, kButtons> kButtonNames = {
    "South",         "East",   "West",      "North",      "Back",
    "Guide",         "Start",  "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown",  "DpadLeft",   "DpadRight"};

struct NameLookups {
    KeyNameLookup keys = nullptr;
    ButtonNameLookup buttons = nullptr;
};
NameLookups& Lookups() {
    static NameLookups lookups;
    return lookups;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

size_t Index(KeyCode k) {
    size_t i = size_t(k);
    // Out-of-range codes fall back to entry 0, the slot of None. SetKey refuses None, so that slot
    // stays unpressed and such codes read as not held.
    return i < kKeys ? i : 0;
}

bool ValidMouse(int b) {
    return b >= 0 && b < kMouseButtons;
}

}  // namespace

bool GetKey(KeyCode key) {
    return key != KeyCode::None && State().keys.held[Index(key)];
}
bool GetKeyDown(KeyCode key) {
    return key != KeyCode::None && State().keys.down[Index(key)];
}
bool GetKeyUp(KeyCode key) {
    return key != KeyCode::None && State().keys.up[Index(key)];
}
bool anyKey() {
    for (bool h : State().keys.held)
        if (h)
            return true;
    return false;
}
bool anyKeyDown() {
    for (bool d : State().keys.down)
        if (d)
            return true;
    return false;
}
bool GetKey(std::string_view name) {
    return GetKey(KeyFromName(name));
}
bool GetKeyDown(std::string_view name) {
    return GetKeyDown(KeyFromName(name));
}
bool GetKeyUp(std::string_view name) {
    return GetKeyUp(KeyFromName(name));
}

bool GetMouseButton(int button) {
    return ValidMouse(button) && State().mouse.held[size_t(button)];
}
bool GetMouseButtonDown(int button) {
    return ValidMouse(button) && State().mouse.down[size_t(button)];
}
bool GetMouseButtonUp(int button) {
    return ValidMouse(button) && State().mouse.up[size_t(button)];
}
Vector2 mousePosition() {
    return State().mousePos;
}

Vector3 acceleration() {
    const auto& s = State();
    // Once a reading has been set it wins over the emulation until ClearAcceleration.
    if (s.hasSensor)
        return s.sensor;
    float side = 0;
    if (s.padConnected)
        side += s.axes[size_t(GamepadAxis::LeftX)];
    if (GetKey(KeyCode::Right) || GetKey(KeyCode::D))
        side += 1;
    if (GetKey(KeyCode::Left) || GetKey(KeyCode::A))
        side -= 1;
    // The sum is clamped before scaling: stick at 0.5 plus the Right key makes 1.5, cut to 1,
    // which gives 0.15 at the default tilt. Left and Right together cancel out.
    return {Mathf::Clamp(side, -1.0f, 1.0f) * s.emulatedTilt, 0, -1};
}

bool gamepadConnected() {
    return State().padConnected;
}
float GetAxis(GamepadAxis axis) {
    size_t i = size_t(axis);
    // The connection is checked as well, since SetAxis stores values even while no pad is
    // connected.
    return i < kAxes && State().padConnected ? State().axes[i] : 0.0f;
}
bool GetButton(GamepadButton button) {
    size_t i = size_t(button);
    return i < kButtons && State().pad.held[i];
}
bool keysAndButtonsIdle() {
    const InputState& s = State();
    // Mouse buttons and stick axes are not part of this test.
    return s.keys.idle() && s.pad.idle();
}
bool GetButtonDown(GamepadButton button) {
    size_t i = size_t(button);
    return i < kButtons && State().pad.down[i];
}
bool GetButtonUp(GamepadButton button) {
    size_t i = size_t(button);
    return i < kButtons && State().pad.up[i];
}

void SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None || size_t(key) >= kKeys)
        return;
    Feed().keys.Set(size_t(key), down);
}
bool SetKey(std::string_view name, bool down) {
    KeyCode k = KeyFromName(name);
    // False tells the caller that the name is unknown; it says nothing about whether the key's
    // state changed.
    if (k == KeyCode::None)
        return false;
    SetKey(k, down);
    return true;
}
void SetMouseButton(int button, bool down) {
    if (ValidMouse(button))
        Feed().mouse.Set(size_t(button), down);
}
void SetMousePosition(Vector2 screenPos) {
    State().mousePos = screenPos;
}
void SetAcceleration(Vector3 g) {
    auto& s = State();
    s.hasSensor = true;
    s.sensor = g;
}
void ClearAcceleration() {
    State().hasSensor = false;
}
float emulatedTilt() {
    return State().emulatedTilt;
}
void emulatedTilt(float g) {
    State().emulatedTilt = g;
}
void SetGamepadConnected(bool connected) {
    auto& s = Feed();
    s.padConnected = connected;
    if (!connected) {
        // Unplugging drops held buttons without up edges, so code waiting for GetButtonUp will not
        // hear of it; ReleaseAll does raise them.
        s.pad.Clear();
        s.axes.fill(0);
    }
}
void SetAxis(GamepadAxis axis, float value) {
    size_t i = size_t(axis);
    if (i >= kAxes)
        return;
    // Triggers run from 0 to 1 and sticks from -1 to 1, so -0.2 on a trigger is stored as 0.
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    State().axes[i] = Mathf::Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}
void SetButton(GamepadButton button, bool down) {
    size_t i = size_t(button);
    if (i < kButtons)
        Feed().pad.Set(i, down);
}

void ReleaseAll() {
    auto& s = Feed();
    // Going through Set gives each held entry its up edge and leaves the others untouched. Axes,
    // mouse position and sensor keep their values.
    for (size_t i = 0; i < kKeys; ++i)
        s.keys.Set(i, false);
    for (size_t i = 0; i < size_t(kMouseButtons); ++i)
        s.mouse.Set(i, false);
    for (size_t i = 0; i < kButtons; ++i)
        s.pad.Set(i, false);
}

KeyCode KeyFromName(std::string_view name) {
    if (name.empty())
        return KeyCode::None;
    // Common spellings besides the table's own.
    if (EqualsIgnoreCase(name, "Enter"))
        return KeyCode::Return;
    if (EqualsIgnoreCase(name, "Esc"))
        return KeyCode::Escape;
    // Turns "Alpha1" into "1". The length test leaves a bare "Alpha" alone, which would otherwise
    // become an empty name.
    if (name.size() > 5 && EqualsIgnoreCase(name.substr(0, 5), "Alpha"))
        name.remove_prefix(5);
    // Starts at 1 to pass over "None", which callers already get as the answer for an unknown
    // name.
    for (size_t i = 1; i < kKeys; ++i)
        if (EqualsIgnoreCase(name, kNames[i]))
            return KeyCode(i);
    // The lookup is asked last, so it cannot override a built-in name, and it receives the name
    // without an "Alpha" prefix.
    return Lookups().keys ? Lookups().keys(name) : KeyCode::None;
}

GamepadButton ButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtons; ++i)
        if (EqualsIgnoreCase(name, kButtonNames[i]))
            return GamepadButton(i);
    // Count stands for no button; the getters and SetButton reject it through their range checks.
    if (name.empty() || !Lookups().buttons)
        return GamepadButton::Count;
    return Lookups().buttons(name);
}

std::string_view ButtonName(GamepadButton button) {
    size_t i = size_t(button);
    return i < kButtons ? kButtonNames[i] : std::string_view{};
}

void SetNameLookups(KeyNameLookup keys, ButtonNameLookup buttons) {
    Lookups() = {keys, buttons};
}

std::string_view KeyName(KeyCode key) {
    // An out-of-range key yields "None", whereas ButtonName answers with an empty view.
    return kNames[Index(key)];
}

namespace detail {
void EndFrame() {
    auto& s = State();
    // Only the edges go; held keys stay held into the next frame.
    s.keys.EndFrame();
    s.mouse.EndFrame();
    s.pad.EndFrame();
}
void Reset() {
    // The name lookups live in their own static, so they survive a reset.
    State() = InputState{};
}
}  // namespace detail

}  // namespace engine::Input
