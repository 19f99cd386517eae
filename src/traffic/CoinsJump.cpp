/*
 * Moves a UI element vertically around its starting position, following a curve sampled at the
 * accumulated time.
 */
#include "traffic/CoinsJump.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"

void CoinsJump::Awake() {
    rect = GetComponent<engine::RectTransform>();
    if (rect)
        pos = engine::Vector3(rect->anchoredPosition.x, rect->anchoredPosition.y, 0);
}

void CoinsJump::Update() {
    engine::Log::Info("跳动");
    timer += engine::Time::deltaTime();
    // Based on the saved pos, so offsets never pile up; a curve value of 0.5 adds 10.
    if (rect)
        rect->anchoredPosition = engine::Vector2(pos.x, pos.y + 20.0f * ac.Evaluate(timer));
}
