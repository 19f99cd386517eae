#pragma once
// What the canvases show this frame, bottom first, for the renderer (and for tests that check
// what a player sees). The order is the one the pointer hit test walks in reverse: canvases by
// sorting order, then within a canvas each object before its children, siblings in order.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/UI.h"

namespace engine {

struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;  // an Image or a Text
    // The element's rectangle on screen (pixels, y up): lower-left, upper-left, upper-right,
    // lower-right; rotated and scaled as the element is.
    Vector2 corners[4];
    Color color;            // the graphic's colour times its button's state tint
    float canvasScale = 1;  // canvas units to pixels (a text's font size scales with it)
    int sortingOrder = 0;
    // Set under a RectMask2D: draw only inside clipRect (screen pixels, y up; a scissor box).
    bool clipped = false;
    RectTransform::Rect clipRect;

    const Image* image() const {
        return kind == Kind::Image ? static_cast<const Image*>(graphic) : nullptr;
    }
    const Text* text() const {
        return kind == Kind::Text ? static_cast<const Text*>(graphic) : nullptr;
    }
};

// Fills `out` (cleared first; its capacity is reused) with every visible graphic.
void CollectUIDrawList(std::vector<UIDrawItem>& out);

// The part of an image to draw: its quad on screen and the picture's texture coordinates
// (0..1, v downward from the top row). Applies preserveAspect and horizontal or vertical fill;
// a radial fill keeps the whole quad and leaves the sweep to the renderer (`radial` set).
struct ImageQuad {
    Vector2 corners[4];
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    bool radial = false;
    bool empty = false;  // nothing to draw (fill 0)
};
ImageQuad ComputeImageQuad(const UIDrawItem& item);

}  // namespace engine
