/*
 * Turns pointer movement into a spin speed that Update applies and fades.
 */
#include "race/InputRotate.h"

#include "platform/core/Time.h"

void InputRotate::OnPointerDown(const engine::PointerEventData& e) {
    up = false;
    speed = 0;
    lastPos = e.position;
}

void InputRotate::OnDrag(const engine::PointerEventData& e) {
    // The whole drag length counts, vertical part included, but only x sets the sign: moving 3
    // right and 4 up gives -5 * f.
    const float d = (e.position - lastPos).magnitude();
    speed = d * f;
    if (e.position.x > lastPos.x)
        speed = -speed;
    lastPos = e.position;
}

void InputRotate::OnPointerUp(const engine::PointerEventData&) {
    up = true;
}

void InputRotate::Update() {
    const float dt = engine::Time::deltaTime();
    speed = engine::Mathf::Lerp(speed, 0.0f, dt);
    if (rotateObj)
        rotateObj->Rotate(engine::Vector3::up(), speed * dt, engine::Space::Self);
}
