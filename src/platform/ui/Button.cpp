/*
 * Turns pointer events into a pressed flag that picks the tint, and clicks into onClick calls;
 * releasing or leaving drops the flag, and the click handler checks interactable and active state
 * instead.
 */
#include "platform/ui/UI.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable)
        pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerExit(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable || !isActiveAndEnabled())
        return;
    onClick.Invoke();
}

Color Button::currentTint() const {
    if (!interactable)
        return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

}  // namespace engine
