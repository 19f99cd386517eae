#pragma once
// Draws the retained interface tree (canvases by sorting order, elements in hierarchy order)
// into an ImGui draw list: images with colour, picture and fill amount, texts, the pressed and
// disabled looks of buttons, and drop-downs with their open option lists.

#include <vector>

#include "platform/desktop/TextureCache.h"
#include "platform/math/Vector.h"

struct ImDrawList;

namespace engine {
class Canvas;
class Dropdown;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace engine::desktop {

class ImGuiLayer;

class UiPainter {
  public:
    explicit UiPainter(ImGuiLayer& layer) : layer_(layer) {}

    // Paints every active canvas; screenHeight flips engine y-up pixels to the draw list's y-down.
    void Paint(ImDrawList& list, float screenHeight, float pixelToPoint);
    TextureCache& textures() { return textures_; }

    // The tint a button's look gets (pressed, disabled), applied to the image on its object.
    static Color ButtonTint(Color base, bool interactable, bool pressed);

  private:
    void PaintObject(GameObject& go, float scale);
    void PaintImage(const Image& image, Color color);
    void PaintText(const Text& text, float scale);
    // A convex polygon given in the element's unit square (u right, v up) on its corners.
    void FillPolygon(const Vector2* uv, int count, const Vector2 corners[4], Color color,
                     unsigned texture, Vector2 uvMin, Vector2 uvMax);

    ImGuiLayer& layer_;
    TextureCache textures_;
    ImDrawList* list_ = nullptr;
    float screenH_ = 0, toPoint_ = 1;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::desktop
