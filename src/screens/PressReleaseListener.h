#pragma once
// Reports press and release on a control's object, with that object (the HUD's held pedals
// and arrows dispatch on the pressed object's name).

#include <functional>

#include "platform/ui/UI.h"

class PressReleaseListener : public engine::PointerHandler {
  public:
    std::function<void(engine::GameObject*)> OnDownAlways;
    std::function<void(engine::GameObject*)> OnUpAlways;

    void OnPointerDown(const engine::PointerEventData&) override {
        if (OnDownAlways)
            OnDownAlways(&gameObject());
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        if (OnUpAlways)
            OnUpAlways(&gameObject());
    }
};
