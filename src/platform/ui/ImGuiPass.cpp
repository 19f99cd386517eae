/*
 * Queues pointer events as they arrive and replays them at the start of a pass, so that buttons
 * called later in the pass can answer at once. BeginPass takes at most one press and one release
 * from the queue, and clears the draw list and the control counter. Each drawing call then appends
 * a command with the current tint, and a button also compares its rectangle with the press and
 * release points. All of this shares one static state; hotControl carries a press over from the
 * pass where it began to the one where it ends.
 */
#include "platform/ui/ImGuiPass.h"

#include <array>
#include <vector>

#include "platform/ui/InterfaceSystem.h"
#include "platform/ui/UI.h"

namespace engine::GUI {

namespace {

struct PointerEvent {
    enum class Kind { Down, Up, Cancel };
    Kind kind = Kind::Down;
    Vector2 position;  // GUI pixels
    int pointerId = 0;
};

constexpr size_t kMaxPendingEvents = 32;

struct GuiState {
    // Events since the last pass; a full queue drops the newest (a flood of taps in one frame).
    std::array<PointerEvent, kMaxPendingEvents> pending;
    size_t pendingCount = 0;

    // Tracked pointer.
    bool held = false;
    int trackedId = 0;
    Vector2 position;

    // This pass.
    bool passHasDown = false, passHasUp = false;
    Vector2 passDown, passUp;
    bool downClaimed = false;
    int hotControl = -1;
    int controlIndex = 0;
    Color tint = Color::white();

    std::vector<DrawCommand> commands;  // never shrinks, so steady passes do not allocate
    size_t commandCount = 0;
};

GuiState& State() {
    static GuiState s;
    return s;
}

// Flips y: on a screen 600 high, a point 100 above the bottom is 500 below the top.
Vector2 ToGui(Vector2 screen) {
    return {screen.x, float(Screen::height()) - screen.y};
}

void Queue(PointerEvent::Kind kind, Vector2 guiPos, int pointerId) {
    auto& s = State();
    if (s.pendingCount < s.pending.size())
        s.pending[s.pendingCount++] = {kind, guiPos, pointerId};
}

// The returned reference holds until the next NewCommand, which may grow the vector and move its
// elements. Reused entries still carry old data, so each field is set again here.
DrawCommand& NewCommand(DrawCommand::Kind kind, const Rect& r) {
    InterfaceSystem::Get();  // makes sure passes open (and the list empties) every frame
    auto& s = State();
    if (s.commandCount == s.commands.size())
        s.commands.emplace_back();
    DrawCommand& c = s.commands[s.commandCount++];
    c.kind = kind;
    c.rect = r;
    c.texture.reset();
    c.text.clear();
    c.color = s.tint;
    c.hot = false;
    return c;
}

bool ButtonLogic(const Rect& r, DrawCommand& cmd) {
    auto& s = State();
    // The id is the call position, so a press held over several passes stays with its button only
    // while the same buttons are called in the same order.
    int id = s.controlIndex++;
    if (s.passHasDown && !s.downClaimed && r.Contains(s.passDown)) {
        s.downClaimed = true;
        s.hotControl = id;
    }
    cmd.hot = s.hotControl == id && (s.held || s.passHasUp);
    // A click needs both ends: the press claimed by this control, here or in an earlier pass, and
    // the release inside the rectangle. Sliding off and back on before letting go still counts.
    return s.passHasUp && s.hotControl == id && r.Contains(s.passUp);
}

}  // namespace

void DrawTexture(const Rect& position, const TexturePtr& image) {
    if (!image)
        return;
    NewCommand(DrawCommand::Kind::Texture, position).texture = image;
}

bool Button(const Rect& position, const TexturePtr& image) {
    DrawCommand& cmd = NewCommand(DrawCommand::Kind::Button, position);
    cmd.texture = image;
    return ButtonLogic(position, cmd);
}

bool Button(const Rect& position, std::string_view text) {
    DrawCommand& cmd = NewCommand(DrawCommand::Kind::Button, position);
    cmd.text.assign(text);
    return ButtonLogic(position, cmd);
}

void Label(const Rect& position, std::string_view text) {
    NewCommand(DrawCommand::Kind::Label, position).text.assign(text);
}

Color color() {
    return State().tint;
}

void color(Color c) {
    State().tint = c;
}

std::span<const DrawCommand> drawList() {
    const auto& s = State();
    return {s.commands.data(), s.commandCount};
}

Vector2 mousePosition() {
    return State().position;
}

bool mouseDown() {
    return State().held;
}

namespace detail {

void OnPointerDown(Vector2 screenPos, int pointerId) {
    Queue(PointerEvent::Kind::Down, ToGui(screenPos), pointerId);
}

void OnPointerMove(Vector2 screenPos, int pointerId) {
    auto& s = State();
    // With no pointer held any move is followed, so hovering works; during a press, other pointers
    // are ignored.
    if (!s.held || s.trackedId == pointerId)
        s.position = ToGui(screenPos);
}

void OnPointerUp(Vector2 screenPos, int pointerId) {
    Queue(PointerEvent::Kind::Up, ToGui(screenPos), pointerId);
}

void OnPointerCancel(int pointerId) {
    Queue(PointerEvent::Kind::Cancel, {}, pointerId);
}

void BeginPass() {
    auto& s = State();
    // Cleared one pass late because the buttons of the releasing pass still had to compare their
    // ids with it.
    if (s.passHasUp)
        s.hotControl = -1;  // the previous pass finished that press
    s.passHasDown = s.passHasUp = s.downClaimed = false;
    s.controlIndex = 0;
    s.commandCount = 0;
    s.tint = Color::white();

    // Take events until this pass has one press and its release; the rest wait.
    size_t taken = 0;
    for (; taken < s.pendingCount; ++taken) {
        const PointerEvent& e = s.pending[taken];
        if (e.kind == PointerEvent::Kind::Down) {
            // Skipped events count as taken, so a second finger's press is dropped rather than
            // saved for later.
            if (s.held)
                continue;  // another finger while one is tracked
            if (s.passHasDown)
                break;  // a second tap: next pass
            s.held = true;
            s.trackedId = e.pointerId;
            s.position = e.position;
            s.passHasDown = true;
            s.passDown = e.position;
            s.hotControl = -1;
        } else if (e.pointerId == s.trackedId && s.held) {
            s.held = false;
            if (e.kind == PointerEvent::Kind::Up) {
                s.position = e.position;
                s.passHasUp = true;
                s.passUp = e.position;
                // Breaking out skips the loop's own increment, so the release is counted here;
                // otherwise it would stay in the queue.
                ++taken;
                break;
            }
            s.hotControl = -1;  // cancelled: no click
        }
    }
    // Moves the waiting events to the front: with five pending and two taken, entries 2 to 4
    // become 0 to 2.
    for (size_t i = taken; i < s.pendingCount; ++i)
        s.pending[i - taken] = s.pending[i];
    s.pendingCount -= taken;
}

void Reset() {
    auto& s = State();
    s.pendingCount = 0;
    s.held = false;
    s.passHasDown = s.passHasUp = s.downClaimed = false;
    s.hotControl = -1;
    s.controlIndex = 0;
    s.commandCount = 0;
    s.tint = Color::white();
    // The commands are kept for reuse, but their textures are let go so that the list does not
    // keep them alive after a reset.
    for (auto& c : s.commands)
        c.texture.reset();
}

}  // namespace detail
}  // namespace engine::GUI
