#pragma once
// The retained interface toolkit: elements on canvases. Every element is a scene object with a
// RectTransform; images, texts, buttons and drop-downs are components on them. Pointer events
// are routed by the UI input system to the top-most element under the pointer that accepts
// them. Drawing is the desktop renderer's job; this layer holds state and events only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace engine {

// Placement of an element inside its parent rectangle, as anchors + pivot + offsets.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // pivot offset from the anchor reference point, in canvas units
    Vector2 sizeDelta{100, 100};  // size relative to the anchors' rectangle
    float rotation = 0;           // degrees about the pivot (z)
    // The element's rectangle in canvas units (x, y of the lower-left corner; w, h), and its
    // four corners in screen pixels (lower-left, upper-left, upper-right, lower-right).
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(Vector2 p) const {
            return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
        }
    };
    Rect rect() const;        // in the element's own space (relative to pivot)
    Rect screenRect() const;  // axis-aligned, screen pixels, y up from the bottom
    void GetWorldCorners(Vector2 out[4]) const;
};

// Root of an interface tree; sorting order decides which canvas is on top.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    // Reference resolution the layout is authored for; scaled to the screen keeping the
    // shorter side's ratio (match width or height by `matchWidthOrHeight`, 0..1).
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor() const;
};

struct PointerEventData {
    Vector2 position;  // screen pixels, y up from the bottom
    Vector2 delta;
    Vector2 pressPosition;
    int pointerId = 0;
};

// Anything the pointer can hit; raycastTarget false lets events through.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    TexturePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, used when type is Filled
    bool preserveAspect = false;
};

class Text : public Graphic {
  public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    int fontSize = 24;
    bool bold = false;
    Align alignment = Align::MiddleCenter;
    Text() { raycastTarget = false; }

  private:
    std::string text_;
};

// Receives pointer events routed to its object.
class PointerHandler : public Component {
  public:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

// A list of listeners that can only grow (registering twice runs twice).
template <class... Args>
class Event {
  public:
    void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;  // a listener may add listeners
        for (auto& f : copy)
            f(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class Button : public PointerHandler {
  public:
    bool interactable = true;
    Event<> onClick;
    bool pressed() const { return pressed_; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

  private:
    bool pressed_ = false;
};

// Press / release / drag listeners for arbitrary elements (pedals, steering wheel).
class EventTrigger : public PointerHandler {
  public:
    Event<const PointerEventData&> onPointerDown, onPointerUp, onPointerExit, onDrag, onClick;
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
};

class Dropdown : public PointerHandler {
  public:
    struct OptionData {
        std::string text;
    };
    std::vector<OptionData> options;
    bool interactable = true;
    int value() const { return value_; }
    // Sets the selection; onValueChanged fires only when the value actually changes.
    void value(int v);
    Event<int> onValueChanged;
    bool expanded = false;  // the option list is open
    void OnPointerClick(const PointerEventData&) override;

  private:
    int value_ = 0;
};

// Screen size and orientation as the window (or headless screen) reports them.
namespace Screen {
int width();
int height();
void SetSize(int w, int h);  // set by the window layer; headless default 1280x720
bool portrait();
enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
void sleepTimeout(SleepTimeout s);
SleepTimeout sleepTimeout();
}  // namespace Screen

}  // namespace engine
