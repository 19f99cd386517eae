/*
 * Flattens the sorted canvas layers into a list of screen-space items and works out the exact quad
 * for each image. CollectUIDrawList starts one recursive Walk per layer; Walk passes frame, clip
 * and scale down the tree, and Emit appends an item for an enabled graphic. Items hold raw
 * pointers to their graphics, so they must be used before those components are destroyed.
 * ComputeImageQuad works on one collected item and reads the live Image, so its sprite and fill
 * are taken at that moment.
 */
#include "platform/ui/UIDrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UIRouting.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Looks only at Buttons on the graphic's own object. A Button with no target tints whichever
// graphic asks; otherwise the target must be this graphic. With no match, white leaves the colour
// unchanged in Multiply.
Color TintFor(const Graphic& g) {
    for (const auto& c : g.gameObject().components())
        if (auto* b = dynamic_cast<const Button*>(c.get())) {
            const Graphic* target = b->targetGraphic.get();
            if (!target || target == &g)
                return b->currentTint();
        }
    return Color::white();
}

void Emit(const Graphic& g, const LayoutFrame& frame, const routing::Clip& clip, float scale,
          int order, std::vector<UIDrawItem>& out) {
    UIDrawItem item;
    item.kind = dynamic_cast<const Text*>(&g) ? UIDrawItem::Kind::Text : UIDrawItem::Kind::Image;
    if (item.kind == UIDrawItem::Kind::Image && !dynamic_cast<const Image*>(&g))
        return;  // a graphic kind the renderer does not know
    item.graphic = &g;
    const auto& r = frame.rect;
    // ComputeImageQuad relies on this order: 0 to 3 is the width axis and 0 to 1 the height axis.
    // Each corner is transformed separately because the element may be rotated.
    item.corners[0] = frame.toScreen.Apply({r.x, r.y});
    item.corners[1] = frame.toScreen.Apply({r.x, r.y + r.h});
    item.corners[2] = frame.toScreen.Apply({r.x + r.w, r.y + r.h});
    item.corners[3] = frame.toScreen.Apply({r.x + r.w, r.y});
    item.color = Multiply(g.color, TintFor(g));
    item.canvasScale = scale;
    item.sortingOrder = order;
    item.clipped = clip.active;
    item.clipRect = clip.rect;
    out.push_back(item);
}

void Walk(const Transform& t, const routing::Parts& parts, const LayoutFrame& frame,
          const routing::Clip& clip, float scale, int order, std::vector<UIDrawItem>& out) {
    // The object's own graphics use the clip handed in; its mask limits only its children.
    // Emitting them before the recursion puts children on top.
    if (parts.hasGraphic)
        for (const auto& c : t.gameObject().components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
                Emit(*g, frame, clip, scale, order, out);
    if (t.childCount() == 0)
        return;
    routing::Clip inner = routing::ChildClip(clip, parts.mask, frame);
    // ChildClip clamps masks that do not overlap to zero size, so this drops the whole subtree.
    if (inner.active && (inner.rect.w <= 0 || inner.rect.h <= 0))
        return;  // clipped away entirely
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform& child = *t.GetChild(i);
        const GameObject& go = child.gameObject();
        if (!go.activeSelf() || go.state().destroyRequested)
            continue;
        const Vector3 own = child.localScale();
        if (own.x == 0.0f || own.y == 0.0f)
            continue;  // scaled to nothing: neither it nor anything below it shows
        routing::Parts childParts = routing::Inspect(go);
        if (!routing::DrawsInline(childParts))
            continue;
        // A child without a RectTransform takes over its parent's frame unchanged.
        Walk(child, childParts,
             childParts.rect ? layout::ChildFrame(frame, *childParts.rect, child) : frame, inner,
             scale, order, out);
    }
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void CollectUIDrawList(std::vector<UIDrawItem>& out) {
    out.clear();
    for (const Canvas* layer : routing::SortedLayers())
        Walk(layer->transform(), routing::Inspect(layer->gameObject()), routing::LayerFrame(*layer),
             {}, layer->scaleFactor(), layer->sortingOrder, out);
}

// The aspect fit runs before the fill, so the fill cuts the already shrunken quad. An item that is
// not an image keeps its corners and the full texture range.
ImageQuad ComputeImageQuad(const UIDrawItem& item) {
    ImageQuad q;
    for (int i = 0; i < 4; ++i)
        q.corners[i] = item.corners[i];
    const Image* img = item.image();
    if (!img)
        return q;

    // Corners: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
    auto& c = q.corners;
    if (img->preserveAspect && img->sprite && !img->sprite->empty()) {
        float w = (c[3] - c[0]).magnitude(), h = (c[1] - c[0]).magnitude();
        float aspect = float(img->sprite->width) / float(img->sprite->height);
        if (w > 0 && h > 0) {
            float fw = 1, fh = 1;
            // Shrinks the axis with room to spare. A square sprite in a 200 by 100 rectangle gives
            // 2 > 1, so fw = 1 * 100 / 200 = 0.5 and the quad becomes 100 by 100.
            if (w / h > aspect)
                fw = aspect * h / w;
            else
                fh = (w / aspect) / h;
            Vector2 centre = (c[0] + c[2]) * 0.5f;
            // Half axes come from the quad's own edges, which keeps any rotation. Both are
            // computed before the corners are overwritten.
            Vector2 ax = (c[3] - c[0]) * (0.5f * fw), ay = (c[1] - c[0]) * (0.5f * fh);
            c[0] = centre - ax - ay;
            c[1] = centre - ax + ay;
            c[2] = centre + ax + ay;
            c[3] = centre + ax - ay;
        }
    }
    if (img->type != Image::Type::Filled)
        return q;
    float f = img->fill();
    if (f <= 0) {
        q.empty = true;
        return q;
    }
    switch (img->fillMethod) {
        case Image::FillMethod::Horizontal:
            if (img->fillOrigin == 1) {  // from the right
                // Corners and texture range are cut by the same share, so the picture is cropped,
                // not squeezed. At f = 0.25 the right quarter stays and u runs from 0.75 to 1.
                c[0] = Lerp(c[3], c[0], f);
                c[1] = Lerp(c[2], c[1], f);
                q.uvMin.x = 1 - f;
            } else {
                c[3] = Lerp(c[0], c[3], f);
                c[2] = Lerp(c[1], c[2], f);
                q.uvMax.x = f;
            }
            break;
        case Image::FillMethod::Vertical:
            if (img->fillOrigin == 1) {  // from the top
                c[0] = Lerp(c[1], c[0], f);
                c[3] = Lerp(c[2], c[3], f);
                // v grows downward, so filling from the top lowers uvMax.y, while filling from the
                // bottom raises uvMin.y.
                q.uvMax.y = f;
            } else {
                c[1] = Lerp(c[0], c[1], f);
                c[2] = Lerp(c[3], c[2], f);
                q.uvMin.y = 1 - f;
            }
            break;
        case Image::FillMethod::Radial360:
            q.radial = true;
            break;
    }
    return q;
}

}  // namespace engine
