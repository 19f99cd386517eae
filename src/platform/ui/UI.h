#pragma once
// The retained interface toolkit: elements on canvases. Every element is a scene object with a
// RectTransform; images, texts, buttons and drop-downs are components on them. Pointer events
// are routed by the UI input system (UIInput.h) to the top-most element under the pointer that
// accepts them. Drawing is the desktop renderer's job (it reads UIDrawList.h); this layer holds
// state, layout and events only.
//
// Coordinates: canvas units inside a canvas, screen pixels with y up from the bottom outside.
// A root canvas covers the whole screen; its scale factor maps the reference resolution the
// layout was authored for to the actual screen size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Text;

// Placement of an element inside its parent rectangle, as anchors + pivot + offsets.
//
// The object's Transform contributes too, so code that moves, turns or scales UI objects
// through the Transform works as expected: its local scale (x, y) scales the element about
// its pivot, its local rotation about z adds to `rotation`, and its local position (x, y) is
// an extra offset of the pivot (normally zero).
class RectTransform final : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // pivot offset from the anchor reference point, in canvas units
    Vector2 sizeDelta{100, 100};  // size relative to the anchors' rectangle
    float rotation = 0;           // degrees about the pivot (z), counter-clockwise
    // The element's rectangle in canvas units (x, y of the lower-left corner; w, h), and its
    // four corners in screen pixels (lower-left, upper-left, upper-right, lower-right).
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(Vector2 p) const {
            return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
        }
        Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    };
    Rect rect() const;        // in the element's own space (relative to pivot)
    Rect screenRect() const;  // axis-aligned, screen pixels, y up from the bottom
    void GetWorldCorners(Vector2 out[4]) const;
    // World space of a screen-space canvas is screen pixels (z = 0).
    void GetWorldCorners(Vector3 out[4]) const;

    // Screen pixels of a point given in the element's own space, and back. The inverse fails
    // (returns false) when the element is scaled to nothing.
    Vector2 LocalToScreen(Vector2 local) const;
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    // Centre of the element's rectangle on screen.
    Vector2 screenCenter() const { return LocalToScreen(rect().center()); }

    // Convenience for building layouts in code.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent rectangle exactly (anchors 0..1, no offsets).
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

// Root of an interface tree; sorting order decides which canvas is on top.
class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    // A canvas inside another canvas draws with its parent unless it overrides the sorting
    // (drop-down lists do, to open over everything).
    bool overrideSorting = false;
    // Reference resolution the layout is authored for; scaled to the screen by
    // 2^lerp(log2(screenW/refW), log2(screenH/refH), matchWidthOrHeight): 0 matches the
    // width, 1 the height, 0.5 keeps the balance between both.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    // MatchWidthOrHeight scales as above. Expand takes the smaller of the two ratios, so the
    // whole reference area is always on screen and a screen of another shape only adds room
    // around it (a layout that fits the reference fits every screen).
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor() const;

    // True for a canvas that forms its own drawing layer (a root, or overrideSorting).
    bool isSortingRoot() const;
    // The sorting order this canvas draws with (its own, or the enclosing layer's).
    int effectiveSortingOrder() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Canvas() override;

    // Enabled canvases in the order they were enabled (the UI input walks these).
    static const std::vector<Canvas*>& enabledCanvases();
    // Engine bookkeeping: forget every canvas (engine reset).
    static void ClearRegistry();
    std::uint64_t enableSerial() const { return enableSerial_; }

  private:
    std::uint64_t enableSerial_ = 0;
};

struct PointerEventData {
    Vector2 position;  // screen pixels, y up from the bottom
    Vector2 delta;
    Vector2 pressPosition;
    int pointerId = 0;
    bool dragging = false;  // moved past the drag threshold since the press
};

// Anything the pointer can hit; raycastTarget false lets events through.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    // The nearest canvas above, or null when the element is on no canvas.
    Canvas* canvas() const;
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
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    // Rounds the corners of a simple, unfilled image by this many canvas units (0: square).
    float cornerRadius = 0;
    // The fill that is drawn: fillAmount held to 0..1 (a fuel value above the tank's size
    // shows a full gauge, a negative one an empty gauge); 1 for simple images.
    float fill() const { return type == Type::Filled ? Mathf::Clamp01(fillAmount) : 1.0f; }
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
    // Whether a player could operate it now (a disabled button still blocks the pointer).
    virtual bool IsInteractable() const { return true; }
};

// A list of listeners that can only grow (registering twice runs twice). Invoking allocates
// nothing: the list is copied on write, so a listener that adds listeners (or clears them) while
// it runs leaves the running pass untouched; additions take part from the next Invoke.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener f) {
        auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                               : std::make_shared<std::vector<Listener>>();
        next->push_back(std::move(f));
        listeners_ = std::move(next);
    }
    void RemoveAllListeners() { listeners_.reset(); }
    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Listener>> pass = listeners_;
        if (!pass)
            return;
        for (const auto& f : *pass)
            f(args...);
    }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

  private:
    std::shared_ptr<const std::vector<Listener>> listeners_;
};

// Tints a button's graphic shows in its states (the renderer multiplies the graphic's colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public PointerHandler {
  public:
    bool interactable = true;
    Event<> onClick;
    ColorBlock colors;
    // The graphic tinted by the button's state; null means the graphic on the same object.
    Ref<Graphic> targetGraphic;
    bool pressed() const { return pressed_; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    bool IsInteractable() const override { return interactable; }
    void OnDisable() override { pressed_ = false; }
    Color currentTint() const;

  private:
    bool pressed_ = false;
};

// Press / release / drag listeners for arbitrary elements (pedals, steering wheel).
class EventTrigger : public PointerHandler {
  public:
    Event<const PointerEventData&> onPointerDown, onPointerUp, onPointerExit, onDrag, onClick;
    Event<const PointerEventData&> onPointerEnter;
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
    // Replaces the whole list of triggers with nothing.
    void Clear() {
        onPointerDown.RemoveAllListeners();
        onPointerUp.RemoveAllListeners();
        onPointerExit.RemoveAllListeners();
        onPointerEnter.RemoveAllListeners();
        onDrag.RemoveAllListeners();
        onClick.RemoveAllListeners();
    }
};

// An on/off switch (settings toggles, the personalised-ads switch). A click flips it; setting
// `isOn` fires onValueChanged only on a real change. While on, `graphic` (a check mark) is
// shown; `handle`, when set, slides to +handleTravel (on) or -handleTravel (off) along x.
class Toggle : public PointerHandler {
  public:
    bool interactable = true;
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;
    Ref<RectTransform> handle;
    float handleTravel = 0;
    bool isOn() const { return isOn_; }
    void isOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    // Puts the check mark and the handle where the current value wants them.
    void UpdateVisuals();
    void OnPointerClick(const PointerEventData&) override;
    bool IsInteractable() const override { return interactable; }
    void OnEnable() override { UpdateVisuals(); }

  private:
    bool isOn_ = false;
};

// A drop-down list. A click opens the option list (a child with its own top-most canvas, plus a
// full-screen blocker on the root canvas); a click on an option chooses it and closes the list,
// a click anywhere else closes it unchanged.
class Dropdown : public PointerHandler {
  public:
    struct OptionData {
        std::string text;
    };
    std::vector<OptionData> options;
    bool interactable = true;
    int value() const { return value_; }
    // Sets the selection (held to the option range; ignored without options); onValueChanged
    // fires only when the value actually changes.
    void value(int v);
    void SetValueWithoutNotify(int v);
    Event<int> onValueChanged;
    bool expanded = false;  // the option list is open
    void OnPointerClick(const PointerEventData&) override;
    bool IsInteractable() const override { return interactable; }
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

    // Shows the chosen option's text here (may be null).
    Ref<Text> captionText;
    float itemHeight = 0;  // option row height in canvas units; 0 = the drop-down's own height
    // Colours of the open list: its background, its rows, the chosen row and the rows' texts.
    Color listColor = Color::white();
    Color itemColor = Color::white();
    Color chosenItemColor{0.8f, 0.87f, 1.0f, 1};
    Color itemTextColor = Color::black();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    // The open option list (null while closed); rows are named "Item <i>: <text>".
    GameObject* list() const { return list_.get(); }

  private:
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

// Clips everything below it to its own rectangle (on screen, axis-aligned), for drawing and for
// the pointer alike: a scrolling strip of pictures shows only inside its window, and a picture
// scrolled out of the window cannot be tapped.
class RectMask2D final : public Component {};

// Screen size and orientation as the window (or headless screen) reports them.
namespace Screen {
int width();
int height();
void SetSize(int w, int h);  // set by the window layer; headless default 1280x720
bool portrait();
enum class Orientation { Portrait, Landscape };
Orientation orientation();
enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
void sleepTimeout(SleepTimeout s);
SleepTimeout sleepTimeout();
// Wish for a full-screen window (F11); the window layer follows it and reports back.
bool fullScreen();
void fullScreen(bool value);
}  // namespace Screen

// Conversions between element space and screen points. Every canvas is a screen overlay, so
// world space is screen pixels and the camera argument is accepted for symmetry only.
namespace RectTransformUtility {
inline Vector2 WorldToScreenPoint(const Camera* /*camera*/, Vector3 world) {
    return {world.x, world.y};
}
bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint);
}  // namespace RectTransformUtility

}  // namespace engine
