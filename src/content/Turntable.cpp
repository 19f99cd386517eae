/*
 * Multiplies the rate by each frame's length, so speed ignores frame rate.
 */
#include "content/Turntable.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace content {

void Turntable::Update() {
    transform().Rotate({0, degreesPerSecond * engine::Time::unscaledDeltaTime(), 0});
}

}  // namespace content
