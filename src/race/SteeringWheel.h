#pragma once
// The on-screen steering wheel: turned by dragging a finger around its centre, clamped to
// +-maximumSteeringAngle, and spinning back to straight when released.

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/UI.h"

class SteeringWheel : public engine::Component {
  public:
    engine::Graphic* UI_Element = nullptr;
    engine::RectTransform* rectT = nullptr;
    engine::Vector2 centerPoint;
    float maximumSteeringAngle = 200;
    float wheelReleasedSpeed = 200;
    float wheelAngle = 0;
    float wheelPrevAngle = 0;
    bool wheelBeingHeld = false;
    float f = 1;

    void Start() override;
    void Update() override;

    void UpdateRect();
    void PressEvent(const engine::PointerEventData& e);
    void DragEvent(const engine::PointerEventData& e);
    void ReleaseEvent(const engine::PointerEventData& e);
    float GetClampedValue() const { return f * wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

  private:
    float PointerAngle(engine::Vector2 p) const;
};
