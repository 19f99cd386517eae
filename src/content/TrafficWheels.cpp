#include "content/TrafficWheels.h"

#include <cmath>

#include "content/SelfAdsPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace content {

int TrimTurnFor(float degrees) {
    const float step = kSpokePitchDegrees / kTrimTurns;
    float within = std::fmod(degrees, kSpokePitchDegrees);
    if (within < 0)
        within += kSpokePitchDegrees;
    return static_cast<int>(std::lround(within / step)) % kTrimTurns;
}

void TrafficWheels::LateUpdate() {
    // A run that draws nothing (redline-sim, a headless game) has no wheels to show; they are
    // placed afresh where the car is once pictures are drawn again.
    if (!DrawPictures()) {
        placed_ = false;
        return;
    }
    const engine::Vector3 now = transform().position();
    if (placed_ && radius > 0) {
        const float distance = engine::Vector3::Dot(now - last_, transform().forward());
        angle_ = std::fmod(angle_ + distance / radius * engine::Mathf::Rad2Deg, 360.0f);
    }
    last_ = now;
    placed_ = true;
    if (!trim || !turns)
        return;
    const engine::MeshPtr& shown = (*turns)[static_cast<size_t>(TrimTurnFor(angle_))];
    if (trim->mesh != shown)
        trim->mesh = shown;
}

}  // namespace content
