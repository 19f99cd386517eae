#pragma once
// The immediate-mode GUI pass: inside OnGUI hooks, components draw pictures, labels and buttons
// that answer "clicked" in the same call. Coordinates are GUI pixels: origin at the top-left of
// the screen, y downward. Every call is recorded in a per-frame draw list, which the desktop
// renderer paints over all canvases after the frame and tests read.
//
// Clicks follow the usual immediate-mode rules: one pointer at a time (the first finger down),
// a button becomes "hot" when the press lands on it, and the first button called that contains
// the press takes it, even if a later call draws over it (so a close button called before the
// picture under it wins). It reports true in the pass where the pointer is released inside it.
// A press and release between two frames make a click in one pass; more events wait for the
// next pass. Controls are identified by their call order within the pass.
//
// The pass opens when the frame's systems update (before the OnGUI hooks); pointer events come
// from UIInput, so a tap reaches both the canvases and the GUI, as on the devices the game
// was made for.

#include <span>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace engine {

// A rectangle in GUI pixels (top-left origin).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

namespace GUI {

struct DrawCommand {
    enum class Kind { Texture, Button, Label };
    Kind kind = Kind::Texture;
    Rect rect;
    TexturePtr texture;  // Texture, and Button drawn with a picture
    std::string text;    // Label, and Button drawn with a caption
    Color color = Color::white();
    bool hot = false;  // Button: the pointer is holding it
};

void DrawTexture(const Rect& position, const TexturePtr& image);
bool Button(const Rect& position, const TexturePtr& image);
bool Button(const Rect& position, std::string_view text = {});
void Label(const Rect& position, std::string_view text);

// Tint applied to everything drawn after it in the pass (reset to white each pass).
Color color();
void color(Color c);

// The commands recorded by the latest pass, in call order (later ones draw on top).
std::span<const DrawCommand> drawList();
// The tracked pointer's position in GUI pixels, and whether it is down.
Vector2 mousePosition();
bool mouseDown();

namespace detail {
// Fed by UIInput in screen pixels (y up).
void OnPointerDown(Vector2 screenPos, int pointerId);
void OnPointerMove(Vector2 screenPos, int pointerId);
void OnPointerUp(Vector2 screenPos, int pointerId);
void OnPointerCancel(int pointerId);
// Called by the interface system at the start of each frame's GUI pass, and on engine reset.
void BeginPass();
void Reset();
}  // namespace detail

}  // namespace GUI
}  // namespace engine
