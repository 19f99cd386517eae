/*
 * Keeps the list of enabled canvases and works out scale and sorting order by walking up the
 * transform parents. A canvas joins the list in OnEnable and leaves it when disabled, destroyed or
 * destructed. A nested canvas takes its scale from the topmost canvas, and its order from the
 * nearest one that sorts for itself.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    // Never freed: canvases destroyed during static teardown still unregister safely.
    static auto* canvases = new std::vector<Canvas*>();
    return *canvases;
}
std::uint64_t nextSerial = 1;

void Unregister(Canvas* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

const Canvas* CanvasAbove(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (const Canvas* p = t->gameObject().GetComponent<Canvas>())
            return p;
    return nullptr;
}
}  // namespace

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this)
        return root->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    float w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // Blending the logarithms makes opposite ratios cancel: twice the reference width (log 1) and
    // half its height (log -1) at match 0.5 give exp2(0) = 1, where a plain average of 2 and 0.5
    // would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(logW, logH, match));
}

bool Canvas::isSortingRoot() const {
    return overrideSorting || CanvasAbove(*this) == nullptr;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->isSortingRoot())
        c = CanvasAbove(*c);
    return c->sortingOrder;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* p = CanvasAbove(*c))
        c = p;
    return const_cast<Canvas*>(c);
}

void Canvas::OnEnable() {
    // Removing first keeps one entry per canvas if this runs twice, and moves it to the end, so
    // the list stays in order of enableSerial_.
    Unregister(this);
    enableSerial_ = nextSerial++;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    Unregister(this);
}

void Canvas::OnDestroy() {
    Unregister(this);
}

Canvas::~Canvas() {
    Unregister(this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return Registry();
}

void Canvas::ClearRegistry() {
    Registry().clear();
}

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object, unlike CanvasAbove, which starts at the parent.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>())
            return c;
    return nullptr;
}

}  // namespace engine
