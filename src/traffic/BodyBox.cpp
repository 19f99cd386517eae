/*
 * Does the full composition that the inline Read falls back on, and counts those runs across all
 * boxes.
 */
#include "traffic/BodyBox.h"

namespace traffic {
namespace {
std::uint64_t s_compositions = 0;
}  // namespace

std::uint64_t BodyBox::Compositions() {
    return s_compositions;
}

void BodyBox::Compose(const engine::Collider& collider, const engine::Transform& t,
                      const Local& local, const Bits& bits) {
    ++s_compositions;
    const engine::Quaternion rotation = t.rotation();
    // Placed at the origin so the centre comes out as a pure offset; Read adds the world position
    // and then sets bounds_ and stamp_.
    const auto placed = engine::physics::OrientedBox::FromPose(
        engine::Vector3::zero(), rotation, t.lossyScale(), local.center, local.size);
    collider_ = &collider;
    transform_ = &t;
    box_ = bits;
    offset_ = placed.center;
    reach_ = engine::physics::ReachOf(placed);
    forwardZ_ = (rotation * engine::Vector3::forward()).z;
    heading_ = forwardZ_ >= 0 ? 1.0f : -1.0f;
}

}  // namespace traffic
