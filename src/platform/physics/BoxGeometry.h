#pragma once
// Oriented boxes in world space and the three tests the collision world runs on them: the
// axis-aligned bounds used by the broad phase, the separating-axis overlap test and the slab
// ray test. Pure math, no engine state, so it is tested on its own.

#include "platform/math/Vector.h"

namespace engine::physics {

struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // unit, orthogonal
    Vector3 halfExtents;                                                      // along each axis

    // Box of full size `size` around local `localCenter`, placed by a world pose. Negative
    // scale flips the box, which leaves its extent unchanged, so only magnitudes count.
    static OrientedBox FromPose(Vector3 position, Quaternion rotation, Vector3 scale,
                                Vector3 localCenter, Vector3 size);
};

struct Bounds {
    Vector3 min, max;
    bool Overlaps(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

Bounds BoundsOf(const OrientedBox& box);
// Half the size of those bounds: BoundsOf is the centre minus and plus this.
Vector3 ReachOf(const OrientedBox& box);

// True when the boxes share at least one point (touching faces count as overlapping).
bool Overlaps(const OrientedBox& a, const OrientedBox& b);

// Distance along the unit direction `dir` from `origin` to where the ray enters the box, if it
// does so within [0, maxDistance]. A ray that starts inside the box does not hit it: a car's
// sensor rays start at its own centre and must not see the car itself.
bool RayHitsBox(Vector3 origin, Vector3 dir, float maxDistance, const OrientedBox& box,
                float& distance);

}  // namespace engine::physics
