#pragma once
// Traversal rules shared by the pointer hit test and the draw list, so what is hit is exactly
// what is drawn on top.

#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/UI.h"

namespace engine {

class GameObject;

namespace routing {

// Enabled, active canvases that form their own layer, bottom layer first (sorting order, then
// the order they were enabled).
const std::vector<Canvas*>& SortedLayers();
// The frame a layer's canvas object has (the screen for a root canvas).
LayoutFrame LayerFrame(const Canvas& layer);
// False for a child that starts its own layer or hides its contents (a disabled canvas).
bool DrawsInline(const GameObject& go);
// The nearest active PointerHandler on the object or above it.
PointerHandler* HandlerFor(const GameObject& hit);

}  // namespace routing

// Forgets every pointer (engine reset).
void ResetPointerRouting();

}  // namespace engine
