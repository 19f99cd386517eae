#pragma once
// Paints what the interface shows this frame (the toolkit's draw list: canvases by sorting
// order, elements in hierarchy order, colours already tinted by button states) into an ImGui
// draw list: images with picture and fill (horizontal, vertical, radial), texts with their font
// size, weight and alignment. Then the immediate-mode GUI pass on top.

#include <span>
#include <vector>

#include "platform/desktop/TextureCache.h"
#include "platform/math/Vector.h"
#include "platform/ui/UIDrawList.h"

#include <imgui.h>

namespace engine::desktop {

class ImGuiLayer;

class UiPainter {
  public:
    explicit UiPainter(ImGuiLayer& layer) : layer_(layer) {}

    // screenHeight flips engine y-up pixels to the draw list's y-down; pixelToPoint maps
    // framebuffer pixels to ImGui's display units (1 unless the screen is high-DPI).
    void Paint(ImDrawList& list, float screenHeight, float pixelToPoint);
    TextureCache& textures() { return textures_; }

    // The outline of a radial fill in the image's unit square (u right, v up, centre first),
    // sweeping `fill` of a turn from `origin` (0 bottom, 1 right, 2 top, 3 left). Returns the
    // number of points written (at most 8).
    static int RadialFan(float fill, int origin, bool clockwise, Vector2 out[8]);
    // A rectangle of `width` x `height` pixels with corners rounded by `radius` pixels, in its
    // unit square, as convex counter-clockwise pieces: four corner fans (centre first), a band
    // the long way between them and a band each side. The software rasteriser shades the
    // blocks along an inner edge once for each side, so long inner edges are kept few (one fan
    // over the whole outline had a dozen). Returns the number of pieces; piece i is counts[i]
    // points at out[i]. Pieces without area are left out.
    static constexpr int kRoundSteps = 4;
    static constexpr int kRoundPieces = 7;
    static constexpr int kPieceMax = kRoundSteps + 2;
    static int RoundedPieces(float width, float height, float radius,
                             Vector2 out[kRoundPieces][kPieceMax], int counts[kRoundPieces]);
    // The part of a convex polygon (at most 8 points) inside the triangle a, b, c (either
    // winding): at most kClipMax points, none when they do not meet.
    static constexpr int kClipMax = 12;
    static int ClipToTriangle(const Vector2* polygon, int count, Vector2 a, Vector2 b, Vector2 c,
                              Vector2 out[kClipMax]);

  private:
    void PaintImage(const UIDrawItem& item);
    // A picture over the rectangles where it shows, cut to its fill.
    void PaintParts(const TextureCache::Placed& picture, const ImageQuad& q, const Image& image,
                    Color color);
    void PaintText(const Text& text, const UIDrawItem& item);
    void PaintGui();
    // Texts and pictures between two clipped items gather in a group: its pictures in one
    // channel of the draw list, its texts in a second one above, so the pictures share draw
    // calls instead of taking turns with the glyphs' texture. Drawing a text over a picture
    // after it is the same only where they do not meet, which Paint keeps to.
    void OpenGroup(int channel);  // 0 pictures, 1 texts
    void CloseGroup();
    // A convex fan in the unit square of a quad (corners: lower-left, upper-left, upper-right,
    // lower-right), textured by the picture's uvMin..uvMax over the square, or plain colour
    // (no picture).
    void FillFan(const Vector2* unit, int count, const Vector2 corners[4], Color color,
                 const TextureCache::Placed* picture, Vector2 uvMin, Vector2 uvMax);
    void TextInBox(const char* s, const char* end, float left, float top, float width, float height,
                   float px, bool bold, int align, Color color);

    const TexturePtr& WhitePixel();

    ImGuiLayer& layer_;
    TextureCache textures_;
    TexturePtr white_;
    ImDrawList* list_ = nullptr;
    float screenH_ = 0, toPoint_ = 1;
    std::vector<UIDrawItem> items_;
    struct Bounds {
        float x0, y0, x1, y1;  // draw-list points
    };
    ImDrawListSplitter splitter_;
    bool groupOpen_ = false;
    std::vector<Bounds> groupTexts_;  // where the open group's texts are
    long long frame_ = 0;
};

}  // namespace engine::desktop
