#pragma once
// Turns a display object about its up axis by dragging across the control; it coasts to a
// stop after release.

#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/ui/UI.h"

class InputRotate : public engine::PointerHandler {
  public:
    engine::Transform* rotateObj = nullptr;
    float f = 1;
    float speed = 30;
    bool up = false;
    engine::Vector2 lastPos;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void Update() override;
};
