/*
 * Pulses an object's scale around the size it had in Start, following a curve that rises and
 * falls.
 */
#include "kit/selfads/IconAni.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace QorinSDK::SelfAds {

void IconAni::Start() {
    ani = engine::AnimationCurve();
    ani.AddKey(0, 0);
    ani.AddKey(0.5f, 1);
    ani.AddKey(1, 0);
    startSize = transform().localScale();
}

void IconAni::Update() {
    // With the default sizes k is 1 at time 0 and 0.92 at 0.5.
    const float k = maxSize - (maxSize - minSize) * ani.Evaluate(curTime);
    transform().localScale(startSize * k);
    curTime += engine::Time::unscaledDeltaTime();
    // Subtracting keeps the overshoot, so the rhythm doesn't drift.
    if (curTime >= loopTime)
        curTime -= loopTime;
}

}  // namespace QorinSDK::SelfAds
