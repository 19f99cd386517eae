/*
 * Turns pointer presses, moves and releases into handler events, and supplies the routing helpers
 * that the draw list shares. A position goes through RaycastTop to the front graphic,
 * HandlerObjectFor climbs from there to the nearest object with a handler, and Deliver calls the
 * handlers on it. Pointer slots and the layer list live in one static RoutingState without a lock,
 * so calls belong on one thread. Handlers may send pointer events themselves, so the event
 * functions copy what they need before delivering.
 */
#include "platform/ui/UIInput.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ImGuiPass.h"
#include "platform/ui/InterfaceSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UIRouting.h"

namespace engine {

namespace {

// One slot of a fixed array; the other fields mean something only while `used` is set. A slot can
// be used without being down, as with a pointer that merely hovers. The objects are held by Ref
// because they may be destroyed between two events, and Deliver checks for that.
struct Pointer {
    int id = 0;
    bool used = false;
    bool down = false;
    bool dragging = false;
    Vector2 position;
    Vector2 pressPosition;
    Ref<GameObject> press;  // the object whose handlers got the press
    Ref<GameObject> hover;
};

struct RoutingState {
    std::array<Pointer, UIInput::kMaxPointers> pointers;
    float dragThreshold = 10.0f;
    std::vector<Canvas*> layers;  // reused by every hit test
};

RoutingState& State() {
    static RoutingState s;
    return s;
}

Pointer* FindPointer(int id) {
    for (auto& p : State().pointers)
        if (p.used && p.id == id)
            return &p;
    return nullptr;
}

// A new pointer starts where it first appears, so its first event carries no movement.
Pointer* FindOrAddPointer(int id, Vector2 position) {
    if (Pointer* p = FindPointer(id))
        return p;
    for (auto& p : State().pointers)
        if (!p.used) {
            // Clears whatever the slot's last pointer left behind, such as its press position and
            // drag flag.
            p = Pointer{};
            p.used = true;
            p.id = id;
            p.position = position;
            return &p;
        }
    // All slots are taken; PointerDown and PointerMove then ignore the event.
    return nullptr;
}

// Takes a copy of the slot, so every handler sees the same event even if the slot changes during
// delivery. Position and flags must be updated before this call.
PointerEventData MakeData(const Pointer& p, Vector2 delta = {}) {
    PointerEventData e;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerId = p.id;
    e.dragging = p.dragging;
    return e;
}

// Delivers to every active handler on an object that is still alive and active (a button and a
// press listener on the same control both hear it); a destroyed or hidden one is skipped.
template <class Fn>
void Deliver(const Ref<GameObject>& ref, Fn&& fn) {
    // By index, re-checking the object each time: a handler may hide, destroy or extend it.
    for (size_t i = 0;; ++i) {
        GameObject* go = ref.get();
        // The size is read again on each round, so a handler added during delivery also gets the
        // event.
        if (!go || !go->activeInHierarchy() || i >= go->components().size())
            return;
        if (auto* h = dynamic_cast<PointerHandler*>(go->components()[i].get()); h && h->enabled())
            fn(*h);
    }
}

// The new hover is stored before any handler runs, so a nested event sees the change as done. The
// local Refs keep both targets if that event alters the slot. A null `now` sends only the exit.
void UpdateHover(Pointer& p, GameObject* now, const PointerEventData& e) {
    if (p.hover.get() == now)
        return;
    Ref<GameObject> before = p.hover;
    Ref<GameObject> after = now;
    p.hover = now;
    Deliver(before, [&](PointerHandler& h) { h.OnPointerExit(e); });
    Deliver(after, [&](PointerHandler& h) { h.OnPointerEnter(e); });
}

// Maps the point back into the element's own space, which makes the test exact for rotated and
// scaled rectangles. A frame that cannot be inverted, such as one scaled to zero, is never hit.
bool HitsGraphic(const Graphic& g, const LayoutFrame& frame, Vector2 point) {
    if (!g.raycastTarget || !g.enabled())
        return false;
    Affine2 inv;
    return frame.toScreen.Invert(inv) && frame.rect.Contains(inv.Apply(point));
}

Graphic* HitObject(const Transform& t, const routing::Parts& parts, const LayoutFrame& frame,
                   const routing::Clip& clip, Vector2 point);

// Walks a subtree in reverse drawing order (last child first, children before their parent)
// and returns the first graphic that contains the point.
Graphic* HitSubtree(const Transform& t, const LayoutFrame& frame, const routing::Clip& clip,
                    Vector2 point) {
    // Only a layer's root is inspected here. Deeper objects are inspected in HitObject's loop,
    // which needs their parts for DrawsInline anyway and passes them on.
    routing::Parts parts = routing::Inspect(t.gameObject());
    return HitObject(t, parts, frame, clip, point);
}

Graphic* HitObject(const Transform& t, const routing::Parts& parts, const LayoutFrame& frame,
                   const routing::Clip& clip, Vector2 point) {
    if (t.childCount() > 0) {
        routing::Clip inner = routing::ChildClip(clip, parts.mask, frame);
        // Children answer to the clip narrowed by this object's mask, while its own graphic below
        // is tested against the incoming clip, the same split as in Walk. A point outside the
        // narrowed clip skips the whole subtree.
        if (inner.Contains(point))
            for (int i = t.childCount() - 1; i >= 0; --i) {
                const Transform& child = *t.GetChild(i);
                const GameObject& go = child.gameObject();
                if (!go.activeSelf() || go.state().destroyRequested)
                    continue;
                routing::Parts childParts = routing::Inspect(go);
                if (!routing::DrawsInline(childParts))
                    continue;
                LayoutFrame childFrame =
                    childParts.rect ? layout::ChildFrame(frame, *childParts.rect, child) : frame;
                if (Graphic* g = HitObject(child, childParts, childFrame, inner, point))
                    return g;
            }
    }
    if (!parts.hasGraphic || !clip.Contains(point))
        return nullptr;
    for (const auto& c : t.gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && HitsGraphic(*g, frame, point))
            return g;
    return nullptr;
}

}  // namespace

namespace routing {

// Gathers in one pass what both the draw walk and the hit test need. The three typeid checks match
// the exact class, so a subclass of one of them is not recorded there, while the dynamic_cast
// accepts anything derived from Graphic. hasGraphic also counts disabled graphics, so callers
// still check enabled().
Parts Inspect(const GameObject& go) {
    Parts parts;
    const auto& comps = go.components();
    for (size_t i = 1; i < comps.size(); ++i) {  // component 0 is the Transform
        const Component* c = comps[i].get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform))
            parts.rect = static_cast<const RectTransform*>(c);
        else if (type == typeid(Canvas))
            parts.canvas = static_cast<const Canvas*>(c);
        else if (type == typeid(RectMask2D))
            parts.mask = static_cast<const RectMask2D*>(c);
        else if (!parts.hasGraphic && dynamic_cast<const Graphic*>(c))
            parts.hasGraphic = true;
    }
    return parts;
}

bool DrawsInline(const GameObject& go) {
    return DrawsInline(Inspect(go));
}

// A root canvas gets its frame from CanvasFrame, while a nested canvas that forms its own layer
// gets the frame of its own transform.
LayoutFrame LayerFrame(const Canvas& layer) {
    return layer.rootCanvas() == &layer ? layout::CanvasFrame(layer)
                                        : layout::FrameOf(layer.transform());
}

// Returns the shared list in RoutingState, which the next call rebuilds, hit tests included. Do
// not keep the reference while handlers run.
const std::vector<Canvas*>& SortedLayers() {
    auto& layers = State().layers;
    layers.clear();
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isActiveAndEnabled() && c->isSortingRoot() &&
            !c->gameObject().state().destroyRequested)
            layers.push_back(c);
    std::sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        // Settles ties, since std::sort does not keep equal elements in order. Layers with order 0
        // and serial 1, order 5 and serial 2, order 0 and serial 3 come out as serials 1, 3, 2,
        // the last in front.
        return a->enableSerial() < b->enableSerial();
    });
    return layers;
}

PointerHandler* FirstHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
            return h;
    return nullptr;
}

// Narrows the incoming clip to the mask's rectangle on screen. The result is an upright box, so a
// rotated mask clips to the bounds of its four corners. A missing or disabled mask passes the clip
// through.
Clip ChildClip(const Clip& clip, const RectMask2D* mask, const LayoutFrame& frame) {
    if (!mask || !mask->enabled())
        return clip;
    const auto& r = frame.rect;
    Vector2 c[4] = {frame.toScreen.Apply({r.x, r.y}), frame.toScreen.Apply({r.x, r.y + r.h}),
                    frame.toScreen.Apply({r.x + r.w, r.y + r.h}),
                    frame.toScreen.Apply({r.x + r.w, r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (clip.active) {
        // Intersects with the outer clip. For an outer x range of 0 to 100, a mask from 60 to 160
        // leaves x = 60 and width 40; a mask from 120 to 160 would give 100 - 120 = -20, which the
        // max below turns into 0.
        x0 = std::max(x0, clip.rect.x);
        y0 = std::max(y0, clip.rect.y);
        x1 = std::min(x1, clip.rect.x + clip.rect.w);
        y1 = std::min(y1, clip.rect.y + clip.rect.h);
    }
    Clip out;
    out.active = true;
    out.rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return out;
}

// Starts at the hit object itself, so the nearest handler wins. An object whose handlers are all
// disabled is passed over in favour of its parents.
GameObject* HandlerObjectFor(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent())
        if (FirstHandler(t->gameObject()))
            return &t->gameObject();
    return nullptr;
}

}  // namespace routing

Graphic* UIInput::RaycastTop(Vector2 screenPos) {
    InterfaceSystem::Get();
    const auto& layers = routing::SortedLayers();
    // Layers are sorted back to front, so going backwards tests the front one first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const Canvas& layer = **it;
        if (Graphic* g = HitSubtree(layer.transform(), routing::LayerFrame(layer), {}, screenPos))
            return g;
    }
    return nullptr;
}

// Only the front graphic counts. If neither it nor a parent has a handler the result is null, so a
// plain image that is a raycast target shields the controls behind it.
GameObject* UIInput::HandlerObjectAt(Vector2 screenPos) {
    Graphic* g = RaycastTop(screenPos);
    return g ? routing::HandlerObjectFor(g->gameObject()) : nullptr;
}

PointerHandler* UIInput::HandlerAt(Vector2 screenPos) {
    GameObject* go = HandlerObjectAt(screenPos);
    return go ? routing::FirstHandler(*go) : nullptr;
}

void UIInput::PointerDown(Vector2 screenPos, int pointerId) {
    InterfaceSystem::Get();
    if (Pointer* held = FindPointer(pointerId); held && held->down)
        PointerUp(held->position, pointerId);  // a second press without a release
    Pointer* p = FindOrAddPointer(pointerId, screenPos);
    if (!p)
        return;
    Vector2 delta = screenPos - p->position;
    p->position = screenPos;
    p->pressPosition = screenPos;
    p->down = true;
    p->dragging = false;
    GameObject* target = HandlerObjectAt(screenPos);
    PointerEventData e = MakeData(*p, delta);
    // A finger may land without an earlier move, so hover is updated first and OnPointerEnter
    // comes before OnPointerDown.
    UpdateHover(*p, target, e);
    // A press on empty space stores null, and the delivery below then does nothing.
    p->press = target;
    Ref<GameObject> pressed = p->press;  // the slot may be reused by a nested event
    Deliver(pressed, [&](PointerHandler& h) { h.OnPointerDown(e); });
    GUI::detail::OnPointerDown(screenPos, pointerId);
}

void UIInput::PointerMove(Vector2 screenPos, int pointerId) {
    InterfaceSystem::Get();
    Pointer* p = FindOrAddPointer(pointerId, screenPos);
    if (!p)
        return;
    Vector2 delta = screenPos - p->position;
    p->position = screenPos;
    // Once set, the flag stays for the rest of the press, even if the pointer returns to its
    // start. With the threshold at 10, a press at (100, 100) becomes a drag at (106, 108), since
    // sqrt(36 + 64) = 10.
    if (p->down && !p->dragging &&
        (screenPos - p->pressPosition).magnitude() >= State().dragThreshold)
        p->dragging = true;
    PointerEventData e = MakeData(*p, delta);
    UpdateHover(*p, HandlerObjectAt(screenPos), e);
    // Drags go to the pressed object wherever the pointer is now. The move that crosses the
    // threshold is already delivered as a drag, carrying only that step's delta and not the
    // distance since the press.
    if (p->down && p->dragging && (delta.x != 0 || delta.y != 0)) {
        Ref<GameObject> pressed = p->press;
        Deliver(pressed, [&](PointerHandler& h) { h.OnDrag(e); });
    }
    GUI::detail::OnPointerMove(screenPos, pointerId);
}

void UIInput::PointerUp(Vector2 screenPos, int pointerId) {
    InterfaceSystem::Get();
    Pointer* p = FindPointer(pointerId);
    if (!p || !p->down)
        return;  // a release without a press
    Vector2 delta = screenPos - p->position;
    p->position = screenPos;
    p->down = false;
    // Built before the slot is given up, so `dragging` still tells handlers whether this release
    // ends a drag.
    PointerEventData e = MakeData(*p, delta);
    Ref<GameObject> press = p->press;
    Ref<GameObject> hover = p->hover;
    // The slot is freed before any handler runs. A nested event may claim it at once, so nothing
    // below reads `p`; the copies above are used instead.
    p->press.reset();
    p->hover.reset();
    p->used = false;  // the finger leaves the screen

    Deliver(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // A click needs the release to land on the object that got the press. The test runs after
    // OnPointerUp, so a handler that hides or destroys the object there prevents the click. A drag
    // that ends on the same object still clicks.
    if (GameObject* under = HandlerObjectAt(screenPos); under && press.get() == under)
        Deliver(press, [&](PointerHandler& h) { h.OnPointerClick(e); });
    Deliver(hover, [&](PointerHandler& h) { h.OnPointerExit(e); });
    GUI::detail::OnPointerUp(screenPos, pointerId);
}

// Ends a pointer without a click: a held one gets OnPointerUp and then the exit, a hovering one
// only the exit. The event carries the last known position, and the slot is wiped before delivery
// as in PointerUp.
void UIInput::CancelPointer(int pointerId) {
    Pointer* p = FindPointer(pointerId);
    if (!p)
        return;
    PointerEventData e = MakeData(*p);
    Ref<GameObject> press = p->press;
    Ref<GameObject> hover = p->hover;
    bool wasDown = p->down;
    *p = Pointer{};
    if (wasDown)
        Deliver(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Deliver(hover, [&](PointerHandler& h) { h.OnPointerExit(e); });
    GUI::detail::OnPointerCancel(pointerId);
}

void UIInput::CancelAll() {
    // The array has a fixed size, so handlers that free or claim slots do not upset this loop.
    for (auto& p : State().pointers)
        if (p.used)
            CancelPointer(p.id);
}

bool UIInput::IsPointerDown(int pointerId) {
    const Pointer* p = FindPointer(pointerId);
    return p && p->down;
}

int UIInput::pointersDown() {
    int n = 0;
    // Pointers that only hover hold a slot but are not counted.
    for (const auto& p : State().pointers)
        n += (p.used && p.down) ? 1 : 0;
    return n;
}

float UIInput::dragThreshold() {
    return State().dragThreshold;
}

void UIInput::dragThreshold(float pixels) {
    // Negative values become 0, and with 0 the first move after a press counts as a drag.
    State().dragThreshold = std::max(0.0f, pixels);
}

Vector2 UIInput::CenterOf(const PointerHandler& handler) {
    if (const auto* rt = handler.GetComponent<RectTransform>())
        return rt->screenCenter();
    // Without a RectTransform there is no rectangle to take the centre of, so the origin of the
    // object's frame is used.
    return layout::FrameOf(handler.transform()).toScreen.Apply({});
}

// Tells whether a press at the handler's centre would really arrive at this object. The hit test
// fails if something covers that point, a mask clips it away, or a child with its own handler sits
// there.
PointerHandler* UIInput::ClickableOn(const GameObject& go) {
    if (!go.alive() || go.state().destroyRequested || !go.activeInHierarchy())
        return nullptr;
    PointerHandler* first = nullptr;
    bool blocked = false;
    for (const auto& c : go.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled()) {
            first = first ? first : h;
            // One handler that is not interactable rules out the whole object, because Deliver
            // would reach all its enabled handlers and not just the first.
            blocked = blocked || !h->IsInteractable();
        }
    if (first && !blocked && HandlerObjectAt(CenterOf(*first)) == &go)
        return first;
    return nullptr;
}

// Names need not be unique: objects that cannot be clicked are passed over, and the first
// clickable one in scene order is returned.
PointerHandler* UIInput::FindClickable(std::string_view objectName) {
    for (GameObject* go : Engine::Get().sceneObjects())
        if (go->name() == objectName)
            if (PointerHandler* h = ClickableOn(*go))
                return h;
    return nullptr;
}

bool UIInput::Click(const GameObject& go) {
    PointerHandler* h = ClickableOn(go);
    if (!h)
        return false;
    // Computed once before the press, because a press handler may move or destroy the control and
    // `h` must not be read after that. If the control moves away, the release misses it and no
    // click follows, yet the result is still true.
    Vector2 centre = CenterOf(*h);
    PointerDown(centre, kAutomationPointerId);
    PointerUp(centre, kAutomationPointerId);
    return true;
}

bool UIInput::Click(std::string_view objectName) {
    PointerHandler* h = FindClickable(objectName);
    return h && Click(h->gameObject());
}

// Leaves the pointer held down, so the caller must finish with PointerUp or CancelPointer for the
// same id.
bool UIInput::PressOn(std::string_view objectName, int pointerId) {
    PointerHandler* h = FindClickable(objectName);
    if (!h)
        return false;
    PointerDown(CenterOf(*h), pointerId);
    return true;
}

// Forgets all pointers without telling any handler, unlike CancelAll, which sends the closing
// events. The drag threshold is kept.
void ResetPointerRouting() {
    for (auto& p : State().pointers)
        p = Pointer{};
}

}  // namespace engine
