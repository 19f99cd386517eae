/*
 * Answers position queries and hit tests by asking the layout code for the element's frame afresh
 * each time. Points go to the screen through the frame's map and come back through its inverse,
 * which does not exist for an element scaled to nothing.
 */
#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {
void Corners(const LayoutFrame& f, Vector2 out[4]) {
    const auto& r = f.rect;
    out[0] = f.toScreen.Apply({r.x, r.y});
    out[1] = f.toScreen.Apply({r.x, r.y + r.h});
    out[2] = f.toScreen.Apply({r.x + r.w, r.y + r.h});
    out[3] = f.toScreen.Apply({r.x + r.w, r.y});
}
}  // namespace

RectTransform::Rect RectTransform::rect() const {
    return layout::FrameOf(transform()).rect;
}

RectTransform::Rect RectTransform::screenRect() const {
    Vector2 c[4];
    GetWorldCorners(c);
    // Takes all four corners into account, since rotation or negative scale changes which one is
    // lowest: a 100 x 100 element turned 45 degrees gives a box of about 141 x 141.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Corners(layout::FrameOf(transform()), out);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Vector2 c[4];
    GetWorldCorners(c);
    for (int i = 0; i < 4; ++i)
        out[i] = {c[i].x, c[i].y, 0};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return layout::FrameOf(transform()).toScreen.Apply(local);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    Affine2 inv;
    // On failure `local` keeps the caller's value.
    if (!layout::FrameOf(transform()).toScreen.Invert(inv))
        return false;
    local = inv.Apply(screen);
    return true;
}

namespace RectTransformUtility {

bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    LayoutFrame f = layout::FrameOf(rt.transform());
    Affine2 inv;
    // Tested in the element's own space, so a turned element is hit by its true shape and not by
    // its screenRect box; points on the edge count.
    return f.toScreen.Invert(inv) && f.rect.Contains(inv.Apply(screenPoint));
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                        const Camera* /*camera*/, Vector2& localPoint) {
    return rt.ScreenToLocal(screenPoint, localPoint);
}

}  // namespace RectTransformUtility
}  // namespace engine
