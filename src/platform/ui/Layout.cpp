/*
 * Builds an element's frame by recursing from its object up to the root canvas or the screen, then
 * composing a child frame at each RectTransform on the way back. Nothing is cached here, so a
 * query sees the current anchors and Transforms at the cost of a full walk.
 */
#include "platform/ui/Layout.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"

namespace engine {

bool Affine2::Invert(Affine2& out) const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f)
        return false;
    float inv = 1.0f / det;
    // `out` must not be this same map: a to d are still read after `out.a` is written.
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Affine2 Affine2::Rotation(float degrees) {
    if (degrees == 0)
        return {};  // the common case: no trigonometry
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

namespace layout {

LayoutFrame ScreenFrame() {
    LayoutFrame f;
    f.rect = {0, 0, float(Screen::width()), float(Screen::height())};
    return f;
}

LayoutFrame CanvasFrame(const Canvas& canvas) {
    float s = canvas.scaleFactor();
    LayoutFrame f;
    f.toScreen = Affine2::Scale({s, s});
    f.rect = {0, 0, float(Screen::width()) / s, float(Screen::height()) / s};
    return f;
}

float TransformAngle(const Transform& t) {
    Quaternion q = t.localRotation();
    if (q.z == 0)
        return q.x == 0 && q.y == 0 ? 0.0f : q.eulerAngles().z;
    // A turn about z alone needs no Euler conversion: z = w = 0.7071 gives 2 * 45 = 90 degrees.
    if (q.x == 0 && q.y == 0)
        return 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
    return q.eulerAngles().z;
}

LayoutFrame ChildFrame(const LayoutFrame& parent, const RectTransform& rt, const Transform& t) {
    const auto& pr = parent.rect;
    Vector2 amin{pr.x + pr.w * rt.anchorMin.x, pr.y + pr.h * rt.anchorMin.y};
    Vector2 amax{pr.x + pr.w * rt.anchorMax.x, pr.y + pr.h * rt.anchorMax.y};
    // Anchors 0 and 1 in a 1280-wide parent span 1280, so a sizeDelta.x of -40 gives a width of
    // 1240; equal anchors span 0 and leave sizeDelta as the size.
    Vector2 span = amax - amin;
    Vector2 size = span + rt.sizeDelta;
    Vector2 reference{amin.x + span.x * rt.pivot.x, amin.y + span.y * rt.pivot.y};
    Vector3 lp = t.localPosition();
    Vector2 pos = reference + rt.anchoredPosition + Vector2{lp.x, lp.y};
    Vector3 ls = t.localScale();

    LayoutFrame f;
    f.rect = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    // Applied right to left: scale and rotation act about the pivot, the origin here, before the
    // move into the parent.
    f.toScreen = parent.toScreen * Affine2::Translation(pos) *
                 Affine2::Rotation(rt.rotation + TransformAngle(t)) * Affine2::Scale({ls.x, ls.y});
    return f;
}

LayoutFrame FrameOf(const Transform& t) {
    const GameObject& go = t.gameObject();
    // Only the outermost canvas ends the walk; a nested one is placed inside its parent's frame.
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->rootCanvas() == canvas)
        return CanvasFrame(*canvas);
    LayoutFrame parent = t.parent() ? FrameOf(*t.parent()) : ScreenFrame();
    if (const RectTransform* rt = go.GetComponent<RectTransform>())
        return ChildFrame(parent, *rt, t);
    return parent;
}

}  // namespace layout
}  // namespace engine
