/*
 * Turns pointer events on a UI element into a steering angle in degrees, positive for clockwise.
 * Start hooks up the events and caches the element's centre, against which pointer angles are
 * measured. A press stores the starting angle, each drag adds the change since the last event, and
 * Update unwinds the wheel once it is released and draws it.
 */
#include "race/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using engine::Vector2;

void SteeringWheel::Start() {
    if (!UI_Element)
        return;
    rectT = UI_Element->GetComponent<engine::RectTransform>();
    auto* trigger = UI_Element->GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = UI_Element->gameObject().AddComponent<engine::EventTrigger>();
    // Clears every listener on these three events, including those added by other code, so a
    // handler set earlier on this element is lost.
    trigger->onPointerDown.RemoveAllListeners();
    trigger->onDrag.RemoveAllListeners();
    trigger->onPointerUp.RemoveAllListeners();
    trigger->onPointerDown.AddListener(
        [this](const engine::PointerEventData& e) { PressEvent(e); });
    trigger->onDrag.AddListener([this](const engine::PointerEventData& e) { DragEvent(e); });
    trigger->onPointerUp.AddListener(
        [this](const engine::PointerEventData& e) { ReleaseEvent(e); });
    UpdateRect();
}

// The centre is the middle of the box around the corners. It is not tracked, so call this again if
// the element moves or is resized.
void SteeringWheel::UpdateRect() {
    if (!rectT)
        return;
    Vector2 c[4];
    rectT->GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    centerPoint = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
}

// The result is unsigned, 0 (up) to 180 (down), the same on both sides; DragEvent works out the
// direction.
float SteeringWheel::PointerAngle(Vector2 p) const {
    const Vector2 d = p - centerPoint;
    const float m = d.magnitude();
    if (m < 1e-5f)
        return 0;
    const float c = std::clamp(d.y / m, -1.0f, 1.0f);  // against the screen's up vector
    return std::acos(c) * engine::Mathf::Rad2Deg;
}

void SteeringWheel::PressEvent(const engine::PointerEventData& e) {
    wheelBeingHeld = true;
    wheelPrevAngle = PointerAngle(e.position);
}

void SteeringWheel::DragEvent(const engine::PointerEventData& e) {
    const float a = PointerAngle(e.position);
    // Near the centre a tiny move swings the angle widely, so the wheel ignores it there, though
    // the previous angle is still updated to avoid a jump on leaving.
    if ((e.position - centerPoint).magnitude() > 20.0f) {
        // Clockwise motion raises the angle on the right half and lowers it on the left: 30 to 50
        // on the right adds 20, and 120 to 100 on the left also adds 20.
        if (e.position.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEventData& e) {
    DragEvent(e);
    wheelBeingHeld = false;
}

void SteeringWheel::Update() {
    if (!wheelBeingHeld && !engine::Mathf::Approximately(wheelAngle, 0.0f)) {
        const float step = wheelReleasedSpeed * engine::Time::deltaTime();
        // Stops at zero instead of overshooting: at 200 degrees per second a 0.02 s frame moves 4
        // degrees, so an angle of 3 becomes 0.
        if (std::fabs(step) > std::fabs(wheelAngle))
            wheelAngle = 0;
        else
            wheelAngle -= engine::Mathf::Sign(wheelAngle) * step;
    }
    if (rectT)
        rectT->rotation = -wheelAngle;
}
