#include "platform/physics/BoxGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace engine::physics {

namespace {
// Added to the rotation terms so that nearly parallel edges, whose cross product is close to
// zero, cannot report a false separation through rounding.
constexpr float kParallelSlack = 1e-6f;
}  // namespace

namespace {
bool PositiveZero(float v) {
    return v == 0.0f && !std::signbit(v);
}
}  // namespace

OrientedBox OrientedBox::FromPose(Vector3 position, Quaternion rotation, Vector3 scale,
                                  Vector3 localCenter, Vector3 size) {
    OrientedBox box;
    const Vector3 offset = Vector3::Scale(scale, localCenter);
    // The identity, exactly (0, 0, 0, 1): rotating by it multiplies only zeros into the sums,
    // so the world axes come out as they are and a finite offset comes out unchanged, but for
    // the sign of a zero. That sign disappears when the position added to it is not zero.
    if (PositiveZero(rotation.x) && PositiveZero(rotation.y) && PositiveZero(rotation.z) &&
        rotation.w == 1.0f) {
        const float o[3] = {offset.x, offset.y, offset.z};
        const float p[3] = {position.x, position.y, position.z};
        bool exact = true;
        for (int i = 0; i < 3; ++i)
            exact = exact && std::fabs(o[i]) <= FLT_MAX && (o[i] != 0.0f || p[i] != 0.0f);
        if (exact) {
            box.center = position + offset;
            box.halfExtents = {std::fabs(size.x * scale.x) * 0.5f,
                               std::fabs(size.y * scale.y) * 0.5f,
                               std::fabs(size.z * scale.z) * 0.5f};
            return box;  // the axes keep their defaults, the world's
        }
    }
    box.center = position + rotation * offset;
    box.axis[0] = rotation * Vector3::right();
    box.axis[1] = rotation * Vector3::up();
    box.axis[2] = rotation * Vector3::forward();
    box.halfExtents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                       std::fabs(size.z * scale.z) * 0.5f};
    return box;
}

BoxShape BoxShape::Of(Quaternion rotation, Vector3 scale, Vector3 localCenter, Vector3 size) {
    BoxShape shape;
    shape.offset = Vector3::Scale(scale, localCenter);
    shape.identity = PositiveZero(rotation.x) && PositiveZero(rotation.y) &&
                     PositiveZero(rotation.z) && rotation.w == 1.0f;
    shape.turnedOffset = rotation * shape.offset;
    shape.axis[0] = rotation * Vector3::right();
    shape.axis[1] = rotation * Vector3::up();
    shape.axis[2] = rotation * Vector3::forward();
    shape.halfExtents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                         std::fabs(size.z * scale.z) * 0.5f};
    return shape;
}

Vector3 ReachOf(const OrientedBox& box) {
    const Vector3& h = box.halfExtents;
    return {std::fabs(box.axis[0].x) * h.x + std::fabs(box.axis[1].x) * h.y +
                std::fabs(box.axis[2].x) * h.z,
            std::fabs(box.axis[0].y) * h.x + std::fabs(box.axis[1].y) * h.y +
                std::fabs(box.axis[2].y) * h.z,
            std::fabs(box.axis[0].z) * h.x + std::fabs(box.axis[1].z) * h.y +
                std::fabs(box.axis[2].z) * h.z};
}

Bounds BoundsOf(const OrientedBox& box) {
    const Vector3 r = ReachOf(box);
    return {box.center - r, box.center + r};
}

bool Overlaps(const OrientedBox& a, const OrientedBox& b) {
    // Separating-axis test over the 15 candidate axes, in a's frame. Written out axis by axis
    // (the broad phase calls it for every candidate pair); each sum keeps its term order.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
        }
    Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]),
                        Vector3::Dot(d, a.axis[2])};
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

    auto faceA = [&](int i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        return std::fabs(t[i]) > ea[i] + rb;
    };
    auto faceB = [&](int j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float proj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        return std::fabs(proj) > ra + eb[j];
    };
    // Cross product a_i x b_j; i1, i2 and j1, j2 are the next two indices after i and j.
    auto edge = [&](int i, int i1, int i2, int j, int j1, int j2) {
        float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
        float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
        float proj = t[i2] * R[i1][j] - t[i1] * R[i2][j];
        return std::fabs(proj) > ra + rb;
    };
    if (faceA(0) || faceA(1) || faceA(2) || faceB(0) || faceB(1) || faceB(2))
        return false;
    return !(edge(0, 1, 2, 0, 1, 2) || edge(0, 1, 2, 1, 2, 0) || edge(0, 1, 2, 2, 0, 1) ||
             edge(1, 2, 0, 0, 1, 2) || edge(1, 2, 0, 1, 2, 0) || edge(1, 2, 0, 2, 0, 1) ||
             edge(2, 0, 1, 0, 1, 2) || edge(2, 0, 1, 1, 2, 0) || edge(2, 0, 1, 2, 0, 1));
}

// Between two axis-aligned boxes the rotation R of the general test is the identity (its dot
// products of unit axes give exactly 1 and 0), so |R| + slack takes two values, and each of
// the test's sums splits into one box's half extents times those values, the same products
// added in the same order. The projections of the centres' offset reduce to its components:
// the terms multiplied by a zero are zeros and drop out of the sums exactly, while the offset
// is finite. The edge axes a_i x b_i project to zero and compare 0 with a sum of half
// extents, which is never negative, so they never separate.
namespace {
constexpr float kSame = 1.0f + kParallelSlack;   // |R[i][i]| + slack
constexpr float kCross = 0.0f + kParallelSlack;  // |R[i][j]| + slack, i != j
constexpr float AbsR(int i, int j) {
    return i == j ? kSame : kCross;
}
}  // namespace

bool IsAxisAligned(const OrientedBox& box) {
    return box.axis[0] == Vector3::right() && box.axis[1] == Vector3::up() &&
           box.axis[2] == Vector3::forward() && box.halfExtents.x >= 0 && box.halfExtents.y >= 0 &&
           box.halfExtents.z >= 0;
}

AlignedTerms AlignedTermsOf(const OrientedBox& box) {
    const float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    AlignedTerms t{};
    for (int i = 0; i < 3; ++i) {
        // Face sums: eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2] in the face
        // test of a's axis i; |R| is symmetric, so the same sum is ra of b's axis i.
        t.face[i] = e[0] * AbsR(i, 0) + e[1] * AbsR(i, 1) + e[2] * AbsR(i, 2);
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int k = 0; k < 2; ++k) {
            const int j = k == 0 ? i1 : i2;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            t.edgeA[2 * i + k] = e[i1] * AbsR(i2, j) + e[i2] * AbsR(i1, j);
            t.edgeB[2 * i + k] = e[j1] * AbsR(i, j2) + e[j2] * AbsR(i, j1);
        }
    }
    return t;
}

bool StartsInside(Vector3 origin, const OrientedBox& box) {
    const Vector3 rel = origin - box.center;
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vector3::Dot(rel, box.axis[i])) >= h[i])
            return false;
    return true;
}

bool RayHitsBox(Vector3 origin, Vector3 dir, float maxDistance, const OrientedBox& box,
                float& distance) {
    Vector3 rel = origin - box.center;
    float o[3], dl[3];
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        o[i] = Vector3::Dot(rel, box.axis[i]);
        dl[i] = Vector3::Dot(dir, box.axis[i]);
        if (std::fabs(o[i]) >= h[i])
            inside = false;
    }
    if (inside)
        return false;
    float tmin = 0.0f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dl[i]) < 1e-8f) {
            if (std::fabs(o[i]) > h[i])
                return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / dl[i];
        float t2 = (h[i] - o[i]) / dl[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    distance = tmin;
    return true;
}

}  // namespace engine::physics
