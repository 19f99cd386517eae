#include "content/SpeedFeel.h"

#include <algorithm>
#include <cmath>

#include "content/SelfAdsPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"

namespace content {
namespace {

LineCarControl* RaceCar() {
    return GameMgr::Instance ? GameMgr::Instance->lineCarControl.get() : nullptr;
}

bool Boosting(const LineCarControl& car) {
    return car.flame && car.flame->activeSelf();
}

// Smooth, repeatable wobble in -1..1 from a few sines (no random numbers).
float Wobble(double t, float a, float b) {
    return static_cast<float>(0.6 * std::sin(t * a) + 0.4 * std::sin(t * b + 1.3));
}

}  // namespace

float SpeedFeel::TargetFov(float kmh, bool boosting) const {
    const float t = std::clamp((kmh - 40.0f) / 160.0f, 0.0f, 1.0f);
    return baseFov + speedFov * t + (boosting ? boostFov : 0.0f);
}

float SpeedFeel::SpeedShake(float kmh) {
    return 0.035f * std::clamp((kmh - 140.0f) / 60.0f, 0.0f, 1.0f);
}

void SpeedFeel::LateUpdate() {
    auto* camera = GetComponent<engine::Camera>();
    LineCarControl* car = RaceCar();
    if (!camera || !car)
        return;
    const float dt = engine::Time::deltaTime();
    const float kmh = car->CurrentSpeed();
    // The cockpit view already sits low and close: it widens less. Only the picture widens:
    // a run that draws nothing leaves the lens as it is (the shake below moves the listener,
    // so it goes on).
    if (DrawPictures()) {
        const float k = 1.0f - std::exp(-4.0f * dt);
        camera->fieldOfView += (TargetFov(kmh, Boosting(*car)) - camera->fieldOfView) * k;
    }

    const bool over = GameMgr::Instance && GameMgr::Instance->over;
    if (over && !wasOver_)
        crashShake_ = 0.45f;
    wasOver_ = over;
    // A crash shakes on while the game still runs (the results freeze game time).
    crashShake_ = std::max(0.0f, crashShake_ - engine::Time::unscaledDeltaTime());
    phase_ += dt;
    const float amplitude = SpeedShake(kmh) + 0.5f * crashShake_ * crashShake_;
    transform().localPosition(
        {amplitude * Wobble(phase_, 31.0f, 47.0f), amplitude * Wobble(phase_, 37.0f, 53.0f), 0});
}

float SpeedStreaks::Strength(float kmh) {
    return std::clamp((kmh - 150.0f) / 50.0f, 0.0f, 1.0f);
}

void SpeedStreaks::Update() {
    if (!DrawPictures())
        return;  // a run without a window: nobody sees them
    LineCarControl* car = RaceCar();
    const bool boost = car && Boosting(*car);
    // Under boost they show at any speed, so the boost reads from every camera.
    const float strength =
        car ? std::max(Strength(car->CurrentSpeed()), boost ? 0.8f : 0.0f) : 0.0f;
    phase_ += engine::Time::deltaTime() * (1.5 + 2.0 * strength);
    for (size_t i = 0; i < streaks.size(); ++i) {
        engine::Image* s = streaks[i];
        if (!s)
            continue;
        // Each streak rushes from inside the screen out over its edge, then starts again.
        const double offset = static_cast<double>(i) * 0.37;
        const float t = static_cast<float>(std::fmod(phase_ + offset, 1.0));
        auto* rt = s->GetComponent<engine::RectTransform>();
        const float side = rt->anchorMin.x < 0.5f ? 1.0f : -1.0f;
        rt->anchoredPosition.x = side * (240.0f * (1.0f - t) - 60.0f);
        const float alpha = strength * std::sin(3.14159265f * t);
        s->color = boost ? engine::Color{0.55f, 0.8f, 1.0f, 0.6f * alpha}
                         : engine::Color{1, 1, 1, 0.45f * alpha};
        s->enabled(alpha > 0.01f);
    }
}

void FlameFlicker::Start() {
    baseScale = transform().localScale();
}

void FlameFlicker::Update() {
    phase_ += engine::Time::deltaTime();
    const float f = 1.0f + 0.25f * Wobble(phase_, 41.0f, 67.0f);
    const float w = 1.0f + 0.12f * Wobble(phase_, 59.0f, 29.0f);
    transform().localScale({baseScale.x * w, baseScale.y * w, baseScale.z * f});
}

}  // namespace content
