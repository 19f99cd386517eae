#pragma once
// A press-and-hold control: `onPress` fires once the pointer has been down longer than
// `interval` (every frame from then on, or once with `invokeOnce`); `onRelease` fires when the
// pointer goes up or leaves the control.

#include "platform/ui/UI.h"

class EventButtonOnPress : public engine::PointerHandler {
  public:
    bool invokeOnce = false;
    bool hadInvoke = false;
    float interval = 0.1f;
    bool isPointerDown = false;
    float recordTime = 0;
    engine::Event<> onPress;
    engine::Event<> onRelease;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void Update() override;
};
