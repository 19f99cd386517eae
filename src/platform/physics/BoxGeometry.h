#pragma once
// Oriented boxes in world space and the three tests the collision world runs on them: the
// axis-aligned bounds used by the broad phase, the separating-axis overlap test and the slab
// ray test. Pure math, no engine state, so it is tested on its own.

#include <cfloat>
#include <cmath>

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

// The parts of FromPose's box that its position leaves alone: a box whose rotation, scale and
// shape hold is placed again at a new position for the price of an addition.
struct BoxShape {
    Vector3 offset;        // the scaled local centre
    Vector3 turnedOffset;  // the same, rotated
    Vector3 axis[3];       // the world's axes, rotated
    Vector3 halfExtents;
    bool identity = false;  // the rotation is exactly (0, 0, 0, 1)

    static BoxShape Of(Quaternion rotation, Vector3 scale, Vector3 localCenter, Vector3 size);
    // The box FromPose(position, rotation, scale, localCenter, size) builds, bit for bit: its
    // two ways, chosen as it chooses them, with the sums it forms. Inline: a ray places every
    // box it comes close to.
    OrientedBox At(Vector3 position) const {
        OrientedBox box;
        box.halfExtents = halfExtents;
        if (identity && std::fabs(offset.x) <= FLT_MAX &&
            (offset.x != 0.0f || position.x != 0.0f) && std::fabs(offset.y) <= FLT_MAX &&
            (offset.y != 0.0f || position.y != 0.0f) && std::fabs(offset.z) <= FLT_MAX &&
            (offset.z != 0.0f || position.z != 0.0f)) {
            box.center = position + offset;
            return box;  // the axes keep their defaults, the world's
        }
        box.center = position + turnedOffset;
        box.axis[0] = axis[0];
        box.axis[1] = axis[1];
        box.axis[2] = axis[2];
        return box;
    }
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

// A box whose axes are exactly the world's x, y and z (no rotation, or one that rounds to
// none) and whose half extents are not negative: most boxes on a road that runs along z.
bool IsAxisAligned(const OrientedBox& box);

// The sums the separating-axis test forms from one axis-aligned box's half extents when the
// other box is axis-aligned too; they depend on that box alone, so a caller keeps them with
// the box and rebuilds them when its extents change.
struct AlignedTerms {
    float face[3];   // the box's reach on axis i, as the other box's face test adds it
    float edgeA[6];  // its reach on the edge axes (a_i x b_j, j != i), as the first box
    float edgeB[6];  // the same as the second box
};
AlignedTerms AlignedTermsOf(const OrientedBox& box);

// The answer Overlaps(a, b) gives, for two axis-aligned boxes with their terms: the same
// comparisons of the same sums, without the rotation between the boxes (which is the
// identity), and without the edge axes a_i x b_i (which cannot separate such boxes). Inline:
// the broad phase asks it for nearly every pair it finds.
inline bool OverlapsAligned(const OrientedBox& a, const AlignedTerms& ta, const OrientedBox& b,
                            const AlignedTerms& tb) {
    const Vector3 d = b.center - a.center;
    const float t0 = std::fabs(d.x), t1 = std::fabs(d.y), t2 = std::fabs(d.z);
    if (!(t0 <= FLT_MAX && t1 <= FLT_MAX && t2 <= FLT_MAX))
        return Overlaps(a, b);  // an infinite or undefined offset spreads through the zeros
    // Written out axis by axis (every candidate pair of the broad phase comes here).
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    if (t0 > ea.x + tb.face[0] || t0 > ta.face[0] + eb.x || t1 > ea.y + tb.face[1] ||
        t1 > ta.face[1] + eb.y || t2 > ea.z + tb.face[2] || t2 > ta.face[2] + eb.z)
        return false;
    // Edge a_i x b_j projects the offset onto t[i2] for j = i + 1 and onto t[i1] for j = i + 2
    // (i1, i2 the next two indices after i).
    return !(t2 > ta.edgeA[0] + tb.edgeB[0] || t1 > ta.edgeA[1] + tb.edgeB[1] ||
             t0 > ta.edgeA[2] + tb.edgeB[2] || t2 > ta.edgeA[3] + tb.edgeB[3] ||
             t1 > ta.edgeA[4] + tb.edgeB[4] || t0 > ta.edgeA[5] + tb.edgeB[5]);
}

// True when the origin lies inside the box as RayHitsBox finds it (the same sums and
// comparisons): a ray from there hits nothing of the box, whatever its direction.
bool StartsInside(Vector3 origin, const OrientedBox& box);

// Distance along the unit direction `dir` from `origin` to where the ray enters the box, if it
// does so within [0, maxDistance]. A ray that starts inside the box does not hit it: a car's
// sensor rays start at its own centre and must not see the car itself.
bool RayHitsBox(Vector3 origin, Vector3 dir, float maxDistance, const OrientedBox& box,
                float& distance);

}  // namespace engine::physics
