#pragma once
// Layout math shared by RectTransform queries, the pointer hit test and the draw list: each
// element gets a frame, an affine map from its own space (origin at its pivot) to screen
// pixels (y up), and its rectangle in that space.

#include "platform/math/Vector.h"
#include "platform/ui/UI.h"

namespace engine {

class Transform;

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // False when the map squashes everything onto a line or point (scale 0).
    bool Invert(Affine2& out) const;

    static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotation(float degrees);
};

struct LayoutFrame {
    Affine2 toScreen;
    RectTransform::Rect rect;
};

namespace layout {

// The frame of the whole screen seen by an element that lies on no canvas (scale 1).
LayoutFrame ScreenFrame();
// The frame a root canvas gives its children: canvas units scaled to the screen.
LayoutFrame CanvasFrame(const Canvas& canvas);
// The frame of a child laid out by `rt` (and its object's Transform) inside `parent`.
LayoutFrame ChildFrame(const LayoutFrame& parent, const RectTransform& rt, const Transform& t);
// The frame of any object, walking up to its root canvas (or the screen). Objects without a
// RectTransform pass their parent's frame through.
LayoutFrame FrameOf(const Transform& t);
// Rotation about z (degrees) that the Transform adds to the element.
float TransformAngle(const Transform& t);

}  // namespace layout
}  // namespace engine
