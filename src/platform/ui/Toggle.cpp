/*
 * Keeps the switch's value and its visuals in step; clicks go through the notifying setter, so
 * they reach listeners too.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace engine {

void Toggle::isOn(bool value) {
    if (value == isOn_)
        return;
    // Stored before listeners run, so one that sets the same value again returns early.
    isOn_ = value;
    UpdateVisuals();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateVisuals();
}

void Toggle::UpdateVisuals() {
    if (Graphic* g = graphic.get())
        g->enabled(isOn_);
    if (RectTransform* h = handle.get())
        h->anchoredPosition.x = isOn_ ? handleTravel : -handleTravel;
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled())
        isOn(!isOn_);
}

}  // namespace engine
