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
        roll_.Forget();
        return;
    }
    roll_.Advance(transform(), radius);
    if (!trim || !turns)
        return;
    const engine::MeshPtr& shown = (*turns)[static_cast<size_t>(TrimTurnFor(roll_.degrees()))];
    if (trim->mesh != shown)
        trim->mesh = shown;
}

}  // namespace content
