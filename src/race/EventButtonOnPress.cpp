/*
 * Turns pointer events into a timed hold: a press stores the start time, the per-frame update
 * compares it with the clock, and up or exit ends the hold.
 */
#include "race/EventButtonOnPress.h"

#include "platform/core/Time.h"

void EventButtonOnPress::OnPointerDown(const engine::PointerEventData&) {
    isPointerDown = true;
    recordTime = static_cast<float>(engine::Time::time());
}

void EventButtonOnPress::OnPointerUp(const engine::PointerEventData&) {
    isPointerDown = false;
    hadInvoke = false;
    onRelease.Invoke();
}

// A release delivers up and then exit, so onRelease listeners must accept a repeated call.
void EventButtonOnPress::OnPointerExit(const engine::PointerEventData&) {
    isPointerDown = false;
    hadInvoke = false;
    onRelease.Invoke();
}

void EventButtonOnPress::Update() {
    if (!isPointerDown || (invokeOnce && hadInvoke))
        return;
    if (static_cast<float>(engine::Time::time()) - recordTime > interval) {
        onPress.Invoke();
        hadInvoke = true;
    }
}
