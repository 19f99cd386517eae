#include "platform/ui/UIInput.h"

#include <algorithm>
#include <array>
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

struct Pointer {
    int id = 0;
    bool used = false;
    bool down = false;
    bool dragging = false;
    Vector2 position;
    Vector2 pressPosition;
    Ref<PointerHandler> press;
    Ref<PointerHandler> hover;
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

Pointer* FindOrAddPointer(int id) {
    if (Pointer* p = FindPointer(id))
        return p;
    for (auto& p : State().pointers)
        if (!p.used) {
            p = Pointer{};
            p.used = true;
            p.id = id;
            return &p;
        }
    return nullptr;
}

PointerEventData MakeData(const Pointer& p, Vector2 delta = {}) {
    PointerEventData e;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerId = p.id;
    e.dragging = p.dragging;
    return e;
}

// Delivers to a handler that is still alive and active; a destroyed or hidden one is skipped.
template <class Fn>
void Deliver(const Ref<PointerHandler>& ref, Fn&& fn) {
    if (PointerHandler* h = ref.get(); h && h->isActiveAndEnabled())
        fn(*h);
}

void UpdateHover(Pointer& p, PointerHandler* now, const PointerEventData& e) {
    PointerHandler* before = p.hover.get();
    if (before == now)
        return;
    p.hover = now;
    if (before && before->isActiveAndEnabled())
        before->OnPointerExit(e);
    if (now)
        now->OnPointerEnter(e);
}

bool HitsGraphic(const Graphic& g, const LayoutFrame& frame, Vector2 point) {
    if (!g.raycastTarget || !g.enabled())
        return false;
    Affine2 inv;
    return frame.toScreen.Invert(inv) && frame.rect.Contains(inv.Apply(point));
}

// Walks a subtree in reverse drawing order (last child first, children before their parent)
// and returns the first graphic that contains the point.
Graphic* HitSubtree(const Transform& t, const LayoutFrame& frame, Vector2 point) {
    for (int i = t.childCount() - 1; i >= 0; --i) {
        const Transform& child = *t.GetChild(i);
        const GameObject& go = child.gameObject();
        if (!go.activeSelf() || go.state().destroyRequested)
            continue;
        if (!routing::DrawsInline(go))
            continue;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        LayoutFrame childFrame = rt ? layout::ChildFrame(frame, *rt, child) : frame;
        if (Graphic* g = HitSubtree(child, childFrame, point))
            return g;
    }
    for (const auto& c : t.gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && HitsGraphic(*g, frame, point))
            return g;
    return nullptr;
}

}  // namespace

namespace routing {

bool DrawsInline(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return !c || (c->enabled() && !c->overrideSorting);
}

LayoutFrame LayerFrame(const Canvas& layer) {
    return layer.rootCanvas() == &layer ? layout::CanvasFrame(layer)
                                        : layout::FrameOf(layer.transform());
}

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
        return a->enableSerial() < b->enableSerial();
    });
    return layers;
}

PointerHandler* HandlerFor(const GameObject& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
                return h;
    return nullptr;
}

}  // namespace routing

Graphic* UIInput::RaycastTop(Vector2 screenPos) {
    InterfaceSystem::Get();
    const auto& layers = routing::SortedLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const Canvas& layer = **it;
        if (Graphic* g = HitSubtree(layer.transform(), routing::LayerFrame(layer), screenPos))
            return g;
    }
    return nullptr;
}

PointerHandler* UIInput::HandlerAt(Vector2 screenPos) {
    Graphic* g = RaycastTop(screenPos);
    return g ? routing::HandlerFor(g->gameObject()) : nullptr;
}

void UIInput::PointerDown(Vector2 screenPos, int pointerId) {
    InterfaceSystem::Get();
    if (Pointer* held = FindPointer(pointerId); held && held->down)
        PointerUp(held->position, pointerId);  // a second press without a release
    Pointer* p = FindOrAddPointer(pointerId);
    if (!p)
        return;
    Vector2 delta = screenPos - p->position;
    p->position = screenPos;
    p->pressPosition = screenPos;
    p->down = true;
    p->dragging = false;
    PointerHandler* target = HandlerAt(screenPos);
    PointerEventData e = MakeData(*p, delta);
    UpdateHover(*p, target, e);
    p->press = target;
    if (target)
        target->OnPointerDown(e);
    GUI::detail::OnPointerDown(screenPos, pointerId);
}

void UIInput::PointerMove(Vector2 screenPos, int pointerId) {
    InterfaceSystem::Get();
    Pointer* p = FindOrAddPointer(pointerId);
    if (!p)
        return;
    Vector2 delta = screenPos - p->position;
    p->position = screenPos;
    if (p->down && !p->dragging &&
        (screenPos - p->pressPosition).magnitude() >= State().dragThreshold)
        p->dragging = true;
    PointerEventData e = MakeData(*p, delta);
    UpdateHover(*p, HandlerAt(screenPos), e);
    if (p->down && p->dragging && (delta.x != 0 || delta.y != 0))
        Deliver(p->press, [&](PointerHandler& h) { h.OnDrag(e); });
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
    PointerEventData e = MakeData(*p, delta);
    Ref<PointerHandler> press = p->press;
    Ref<PointerHandler> hover = p->hover;
    p->press.reset();
    p->hover.reset();
    p->used = false;  // the finger leaves the screen

    Deliver(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    if (PointerHandler* under = HandlerAt(screenPos); under && press.get() == under)
        Deliver(press, [&](PointerHandler& h) { h.OnPointerClick(e); });
    Deliver(hover, [&](PointerHandler& h) { h.OnPointerExit(e); });
    GUI::detail::OnPointerUp(screenPos, pointerId);
}

void UIInput::CancelPointer(int pointerId) {
    Pointer* p = FindPointer(pointerId);
    if (!p)
        return;
    PointerEventData e = MakeData(*p);
    Ref<PointerHandler> press = p->press;
    Ref<PointerHandler> hover = p->hover;
    bool wasDown = p->down;
    *p = Pointer{};
    if (wasDown)
        Deliver(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Deliver(hover, [&](PointerHandler& h) { h.OnPointerExit(e); });
    GUI::detail::OnPointerCancel(pointerId);
}

void UIInput::CancelAll() {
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
    for (const auto& p : State().pointers)
        n += (p.used && p.down) ? 1 : 0;
    return n;
}

float UIInput::dragThreshold() {
    return State().dragThreshold;
}

void UIInput::dragThreshold(float pixels) {
    State().dragThreshold = std::max(0.0f, pixels);
}

Vector2 UIInput::CenterOf(const PointerHandler& handler) {
    if (const auto* rt = handler.GetComponent<RectTransform>())
        return rt->screenCenter();
    return layout::FrameOf(handler.transform()).toScreen.Apply({});
}

PointerHandler* UIInput::FindClickable(std::string_view objectName) {
    for (GameObject* go : Engine::Get().sceneObjects()) {
        if (!go->alive() || go->name() != objectName || go->state().destroyRequested ||
            !go->activeInHierarchy())
            continue;
        for (const auto& c : go->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !h->isActiveAndEnabled() || !h->IsInteractable())
                continue;
            if (HandlerAt(CenterOf(*h)) == h)
                return h;
        }
    }
    return nullptr;
}

bool UIInput::Click(std::string_view objectName) {
    PointerHandler* h = FindClickable(objectName);
    if (!h)
        return false;
    Vector2 centre = CenterOf(*h);
    PointerDown(centre, kAutomationPointerId);
    PointerUp(centre, kAutomationPointerId);
    return true;
}

bool UIInput::PressOn(std::string_view objectName, int pointerId) {
    PointerHandler* h = FindClickable(objectName);
    if (!h)
        return false;
    PointerDown(CenterOf(*h), pointerId);
    return true;
}

void ResetPointerRouting() {
    for (auto& p : State().pointers)
        p = Pointer{};
}

}  // namespace engine
