#pragma once
// Shorthands for building interface trees in code (scenes are built in code here). Each call
// creates one object with a RectTransform under `parent` and returns the main component.
// Positions and sizes are canvas units; the anchors default to the parent's centre.

#include <string>
#include <vector>

#include "platform/ui/UI.h"

namespace engine {

class GameObject;
class Transform;

namespace ui {

struct Placement {
    Vector2 anchoredPosition{0, 0};
    Vector2 size{100, 100};  // sizeDelta
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    // Fills the parent, inset by `inset` on every side.
    static Placement Stretch(float inset = 0) {
        Placement p;
        p.anchorMin = {0, 0};
        p.anchorMax = {1, 1};
        p.size = {-2 * inset, -2 * inset};
        return p;
    }
    // Anchored at a point of the parent (0..1 each way), e.g. {1, 0} is the lower-right corner.
    static Placement At(Vector2 anchor, Vector2 offset, Vector2 size) {
        Placement p;
        p.anchorMin = p.anchorMax = p.pivot = anchor;
        p.anchoredPosition = offset;
        p.size = size;
        return p;
    }
};

// A root canvas covering the screen.
Canvas* CreateCanvas(std::string name, int sortingOrder = 0,
                     Vector2 referenceResolution = {1280, 720}, float matchWidthOrHeight = 0.5f);
RectTransform* CreateElement(std::string name, Transform& parent, const Placement& at);
Image* CreateImage(std::string name, Transform& parent, const Placement& at,
                   TexturePtr sprite = nullptr, Color color = Color::white());
Text* CreateText(std::string name, Transform& parent, const Placement& at, std::string text,
                 int fontSize = 24);
// An image with a button and (when `label` is not empty) a child text "Text".
Button* CreateButton(std::string name, Transform& parent, const Placement& at,
                     std::string label = {}, TexturePtr sprite = nullptr);
// A sliding switch: a track image with a Toggle and a child "Handle" image that slides to the
// right end when on, to the left end when off.
Toggle* CreateSwitch(std::string name, Transform& parent, const Placement& at, bool on = false);
// An image with a drop-down and a caption child "Label".
Dropdown* CreateDropdown(std::string name, Transform& parent, const Placement& at,
                         const std::vector<std::string>& options);

}  // namespace ui
}  // namespace engine
