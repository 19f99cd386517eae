#pragma once
// Traversal rules shared by the pointer hit test and the draw list, so what is hit is exactly
// what is drawn on top.

#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/UI.h"

namespace engine {

class GameObject;

namespace routing {

// The layout-relevant components of one object, found in one pass (these classes are final, so
// an exact type check finds them without a hierarchy walk).
struct Parts {
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    const RectMask2D* mask = nullptr;
    bool hasGraphic = false;
};
Parts Inspect(const GameObject& go);

// Enabled, active canvases that form their own layer, bottom layer first (sorting order, then
// the order they were enabled).
const std::vector<Canvas*>& SortedLayers();
// The frame a layer's canvas object has (the screen for a root canvas).
LayoutFrame LayerFrame(const Canvas& layer);
// False for a child that starts its own layer or hides its contents (a disabled canvas).
bool DrawsInline(const GameObject& go);
inline bool DrawsInline(const Parts& parts) {
    return !parts.canvas || (parts.canvas->enabled() && !parts.canvas->overrideSorting);
}
// The first active PointerHandler on an object, or null.
PointerHandler* FirstHandler(const GameObject& go);
// The nearest object with an active PointerHandler: the hit object or one above it.
GameObject* HandlerObjectFor(GameObject& hit);

// The screen rectangle (pixels, y up) that content is clipped to, if any.
struct Clip {
    bool active = false;
    RectTransform::Rect rect;
    bool Contains(Vector2 p) const { return !active || rect.Contains(p); }
};
// The clip for the children of an object, whose frame is `frame`: narrowed by its RectMask2D.
Clip ChildClip(const Clip& clip, const RectMask2D* mask, const LayoutFrame& frame);

}  // namespace routing

// Forgets every pointer (engine reset).
void ResetPointerRouting();

}  // namespace engine
