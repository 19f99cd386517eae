/*
 * Three independent behaviours driven by enabling and per-frame updates. The flash restarts its
 * animation and counts its streak whenever its object is enabled, the clock pulse is derived from
 * the background's colour, and the panel effect scales other elements while it is enabled.
 */
#include "content/HudEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "race/SoundManager.h"

namespace content {

void ScoreFlash::Awake() {
    builtFrame_ = engine::Time::frameCount();
}

void ScoreFlash::OnEnable() {
    // Switched on by the scene's own set-up: no near miss yet.
    if (engine::Time::frameCount() == builtFrame_)
        return;
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayAudio("Whoosh");
    const double now = engine::Time::time();
    // The window runs from the previous flash, not from the streak's start. With 2.5 s, flashes at
    // 10, 12 and 15 give 1, 2 and 1 again.
    streak_ = now - last_ <= window ? streak_ + 1 : 1;
    last_ = now;
    age_ = 0;
    if (streakText)
        streakText->text(streak_ >= 2 ? "STREAK x" + std::to_string(streak_) : std::string());
    // Applied at once so the old flash's faded alpha does not linger.
    Apply();
}

void ScoreFlash::Update() {
    age_ += engine::Time::deltaTime();
    Apply();
}

void ScoreFlash::Apply() {
    // Pop in over 0.15 s from 140 %, hold, fade out from 1.0 s to 1.4 s.
    const float grow = std::clamp(age_ / 0.15f, 0.0f, 1.0f);
    const float s = 1.4f - 0.4f * grow;
    transform().localScale({s, s, 1});
    const float alpha = 1.0f - std::clamp((age_ - 1.0f) / 0.4f, 0.0f, 1.0f);
    for (engine::Text* t : {flashText, streakText})
        if (t)
            t->color.a = alpha;
}

void GatePulse::Update() {
    auto* image = GetComponent<engine::Image>();
    if (!image)
        return;
    const engine::Color c = image->color;
    // Green must lead both other channels by more than 0.2, so white or grey does not pulse.
    const bool green = c.g > c.r + 0.2f && c.g > c.b + 0.2f;
    phase_ = green ? phase_ + engine::Time::unscaledDeltaTime() : 0.0f;
    const float s = green ? 1.0f + 0.08f * std::abs(std::sin(phase_ * 6.0f)) : 1.0f;
    transform().localScale({s, s, 1});
}

void HudUnderPanel::OnEnable() {
    Scale(0);
}

void HudUnderPanel::OnDisable() {
    Scale(1);
}

// Scaling leaves the panels' active flags alone; elements already destroyed are skipped.
void HudUnderPanel::Scale(float s) {
    for (engine::RectTransform* rt : {controls.get(), readouts.get()})
        if (rt)
            rt->transform().localScale({s, s, 1});
}

}  // namespace content
