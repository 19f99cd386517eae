#include "content/WheelRoll.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace content {

void WheelRoll::Advance(const engine::Transform& car, float radius) {
    const engine::Vector3 now = car.position();
    // Frames nobody saw went by (their hooks were not called): the road covered then is not
    // made up either.
    const unsigned shown = engine::Engine::Get().looksShownCount();
    if (shown != shownCount_) {
        shownCount_ = shown;
        placed_ = false;
    }
    if (placed_ && radius > 0) {
        const float distance = engine::Vector3::Dot(now - last_, car.forward());
        angle_ = std::fmod(angle_ + distance / radius * engine::Mathf::Rad2Deg, 360.0f);
    }
    last_ = now;
    placed_ = true;
}

}  // namespace content
