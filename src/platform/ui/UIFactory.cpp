/*
 * Builds interface objects in layers: CreateElement makes the object and copies the placement,
 * CreateImage and CreateText add a graphic to it, and the control builders add a control to an
 * image and, where needed, child elements. Each returned pointer refers to a component held by its
 * GameObject, so the caller must not delete it.
 */
#include "platform/ui/UIFactory.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::ui {

Canvas* CreateCanvas(std::string name, int sortingOrder, Vector2 referenceResolution,
                     float matchWidthOrHeight) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    return canvas;
}

RectTransform* CreateElement(std::string name, Transform& parent, const Placement& at) {
    GameObject* go = GameObject::Create(std::move(name), &parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = at.anchorMin;
    rt->anchorMax = at.anchorMax;
    rt->pivot = at.pivot;
    rt->anchoredPosition = at.anchoredPosition;
    // With spread anchors this is added to the anchored span instead of being the size itself:
    // Stretch(4) passes -8, which leaves 4 units free on each side.
    rt->sizeDelta = at.size;
    return rt;
}

Image* CreateImage(std::string name, Transform& parent, const Placement& at, TexturePtr sprite,
                   Color color) {
    auto* rt = CreateElement(std::move(name), parent, at);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Text* CreateText(std::string name, Transform& parent, const Placement& at, std::string text,
                 int fontSize) {
    auto* rt = CreateElement(std::move(name), parent, at);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->text(std::move(text));
    t->fontSize = fontSize;
    return t;
}

Button* CreateButton(std::string name, Transform& parent, const Placement& at, std::string label,
                     TexturePtr sprite) {
    Image* img = CreateImage(std::move(name), parent, at, std::move(sprite));
    auto* button = img->gameObject().AddComponent<Button>();
    if (!label.empty()) {
        // The label is a child object, so TintFor finds no Button there and leaves its colour
        // alone. A press on the label still reaches the button, because HandlerObjectFor climbs to
        // the parent.
        Text* t = CreateText("Text", img->transform(), Placement::Stretch(), std::move(label));
        t->color = Color::black();
    }
    return button;
}

Toggle* CreateSwitch(std::string name, Transform& parent, const Placement& at, bool on) {
    Image* track = CreateImage(std::move(name), parent, at, nullptr, {0.6f, 0.6f, 0.6f, 1});
    auto* toggle = track->gameObject().AddComponent<Toggle>();
    // The knob is a square as high as the switch. This reads at.size as the real size, so the
    // placement's two anchors should coincide.
    float knob = at.size.y;
    Image* handle = CreateImage("Handle", track->transform(), {{0, 0}, {knob, knob}});
    handle->raycastTarget = false;  // taps on the knob count as taps on the switch
    toggle->handle = handle->GetComponent<RectTransform>();
    // The handle is anchored at the centre, so it travels half the spare width each way: a 120 by
    // 40 switch gives (120 - 40) / 2 = 40. A switch narrower than it is high gets 0.
    toggle->handleTravel = std::max(0.0f, (at.size.x - knob) * 0.5f);
    // The state is set last, when the handle and its travel are already in place.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

Dropdown* CreateDropdown(std::string name, Transform& parent, const Placement& at,
                         const std::vector<std::string>& options) {
    Image* img = CreateImage(std::move(name), parent, at);
    auto* dropdown = img->gameObject().AddComponent<Dropdown>();
    Text* caption = CreateText("Label", img->transform(), Placement::Stretch(4), {});
    caption->color = Color::black();
    caption->alignment = Text::Align::MiddleLeft;
    dropdown->captionText = caption;
    // Options are added once captionText is assigned, so the dropdown already has its caption by
    // then.
    dropdown->AddOptions(options);
    return dropdown;
}

}  // namespace engine::ui
