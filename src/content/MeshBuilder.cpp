/*
 * Collects coloured flat faces into a single mesh. The solid shapes all break down into Quad and
 * Triangle, which turn each face away from a given inside point, drop it if Hidden says nobody on
 * the road can see it, and add vertices of its own. The road-only switch is read as each face is
 * added and again in Finish, so set it before the first shape and leave it. Append copies a ready
 * mesh without that test. Finish hands out the builder's own mesh, so shapes added later still go
 * into it.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// Turns a vector about the vertical axis; a positive angle swings +z towards +x, so (0, 0, 1) at
// 90 degrees becomes (1, 0, 0).
Vector3 Yawed(Vector3 v, float yawDegrees) {
    if (yawDegrees == 0)
        return v;
    const float r = yawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
}  // namespace

// Tells whether a face with unit normal `n` and centre `c` turns its back on every viewer. Only x
// and y are compared, and since the distance in front of the face is linear in them, testing the
// four corners of the viewing window covers all of it. A roof at height 5 gives 14 - 5 = 9 and
// stays; one at 20 gives -6 and goes.
bool MeshBuilder::Hidden(Vector3 n, Vector3 c) const {
    if (!roadsideOnly_ || n.z < -0.02f)
        return false;  // a face turned toward oncoming viewers is seen from far back
    // Viewers drive between these lanes at these eye heights.
    constexpr float kViewX = 6.5f, kViewLow = 0.5f, kViewHigh = 14.0f;
    float best = -1e30f;
    for (float px : {-kViewX, kViewX})
        for (float py : {kViewLow, kViewHigh})
            best = std::max(best, n.x * (px - c.x) + n.y * (py - c.y));
    // Zero counts as hidden, which also drops faces pointing straight along +z, where all four
    // products are 0.
    return best <= 0;
}

MeshBuilder::MeshBuilder(const char* name) : mesh_(std::make_shared<engine::Mesh>()) {
    mesh_->name = name;
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 inside) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // If a, b and c lie on one line the first half has no area, so the normal comes from the other
    // half. This lets callers pass a quad with two corners merged.
    if (n.sqrMagnitude() < 1e-12f)
        n = Vector3::Cross(c - a, d - a);
    const Vector3 mid = (a + b + c + d) * 0.25f;
    // Callers may list the corners in either direction; `inside` alone decides which way the face
    // looks, so it must lie behind the face and not in its plane.
    if (Vector3::Dot(n, mid - inside) < 0)
        n = -n;
    n = n.normalized();
    if (Hidden(n, mid))
        return;
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    // Vertices are not shared with neighbouring faces, so each face keeps its own normal and the
    // edges stay sharp.
    for (const Vector3& p : {a, b, c, d}) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->colors.push_back(color);
    }
    // a, b, c, d run round the face one way or the other; both triangles turn with them.
    const bool counterClockwise =
        Vector3::Dot(Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a), n) >= 0;
    // Both orders split the face along a-c; the second swaps the last two corners of each
    // triangle. The winding has to agree with the normal, or hiding back faces would remove the
    // visible side.
    const std::uint32_t ccw[6] = {0, 1, 2, 0, 2, 3}, cw[6] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : counterClockwise ? ccw : cw)
        mesh_->indices.push_back(base + i);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 inside) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    const Vector3 mid = (a + b + c) * (1.0f / 3.0f);
    if (Vector3::Dot(n, mid - inside) < 0)
        n = -n;
    n = n.normalized();
    if (Hidden(n, mid))
        return;
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    for (const Vector3& p : {a, b, c}) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->colors.push_back(color);
    }
    // `n` may have been flipped above, so the corners' own direction is compared with it again to
    // pick the winding.
    const bool counterClockwise = Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0;
    mesh_->indices.push_back(base);
    mesh_->indices.push_back(base + (counterClockwise ? 1 : 2));
    mesh_->indices.push_back(base + (counterClockwise ? 2 : 1));
}

void MeshBuilder::Box(Vector3 size, Vector3 center, Color color, float yawDegrees) {
    const Vector3 h = size * 0.5f;
    // Tapered stands on its bottom face, so a box 4 high centred at height 5 starts at 5 - 2 = 3.
    Tapered(center - Vector3(0, h.y, 0), {h.x, h.z}, {h.x, h.z}, size.y, color, yawDegrees);
}

void MeshBuilder::Tapered(Vector3 base, Vector2 bottom, Vector2 top, float height, Color color,
                          float yawDegrees) {
    // Corners run round the block, so i and i + 1 share a side. The second part of each Vector2 is
    // the extent along z.
    const float sx[4] = {-1, 1, 1, -1};
    const float sz[4] = {-1, -1, 1, 1};
    Vector3 lo[4], hi[4];
    for (int i = 0; i < 4; ++i) {
        lo[i] = base + Yawed({sx[i] * bottom.x, 0, sz[i] * bottom.y}, yawDegrees);
        hi[i] = base + Yawed({sx[i] * top.x, height, sz[i] * top.y}, yawDegrees);
    }
    // On the axis and below half height, which is inside a pyramid as well as a straight block.
    const Vector3 inside = base + Vector3(0, height * 0.4f, 0);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // With both top extents zero the upper corners meet in one point. With just one zero they
        // form a ridge: the walls remain quads, two of them with merged upper corners, and the top
        // face is skipped below.
        if (top.x == 0 && top.y == 0)
            Triangle(lo[i], lo[j], hi[i], color, inside);
        else
            Quad(lo[i], lo[j], hi[j], hi[i], color, inside);
    }
    if (top.x > 0 && top.y > 0)
        Quad(hi[0], hi[1], hi[2], hi[3], color, inside);
    Quad(lo[0], lo[1], lo[2], lo[3], color, inside);
}

void MeshBuilder::Cabin(Vector3 base, float wb, float wt, float zrb, float zfb, float zrt,
                        float zft, float height, Color color) {
    const Vector3 lo[4] = {base + Vector3(-wb, 0, zrb), base + Vector3(wb, 0, zrb),
                           base + Vector3(wb, 0, zfb), base + Vector3(-wb, 0, zfb)};
    const Vector3 hi[4] = {base + Vector3(-wt, height, zrt), base + Vector3(wt, height, zrt),
                           base + Vector3(wt, height, zft), base + Vector3(-wt, height, zft)};
    // Averaging the four z values keeps the point inside when the roof is shifted against the
    // floor. No floor face is made, so the cabin must stand on something.
    const Vector3 inside = base + Vector3(0, height * 0.4f, (zrb + zfb + zrt + zft) * 0.25f);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        Quad(lo[i], lo[j], hi[j], hi[i], color, inside);
    }
    Quad(hi[0], hi[1], hi[2], hi[3], color, inside);
}

// Makes a pointed cone when `r1` is zero or less, otherwise a wall of quads with a fan of
// triangles closing the top. The base stays open.
void MeshBuilder::Cone(Vector3 base, float r0, float r1, float height, int sides, Color color) {
    const Vector3 inside = base + Vector3(0, height * 0.4f, 0);
    const Vector3 apex = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * i / sides;
        const float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / sides;
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        if (r1 <= 0) {
            Triangle(base + d0 * r0, base + d1 * r0, apex, color, inside);
        } else {
            Quad(base + d0 * r0, base + d1 * r0, apex + d1 * r1, apex + d0 * r1, color, inside);
            Triangle(apex, apex + d0 * r1, apex + d1 * r1, color, inside);
        }
    }
}

void MeshBuilder::Wheel(Vector3 center, float radius, float width, int sides, Color color) {
    const float hw = width * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * i / sides;
        const float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / sides;
        const Vector3 d0{0, std::cos(a0) * radius, std::sin(a0) * radius};
        const Vector3 d1{0, std::cos(a1) * radius, std::sin(a1) * radius};
        const Vector3 l{-hw, 0, 0}, r{hw, 0, 0};
        Quad(center + l + d0, center + l + d1, center + r + d1, center + r + d0, color, center);
        // Each flat side takes the opposite hub as its inside point, so the two discs face
        // outwards along x.
        Triangle(center + l, center + l + d0, center + l + d1, color, center + r);
        Triangle(center + r, center + r + d0, center + r + d1, color, center + l);
    }
}

void MeshBuilder::Gable(Vector3 base, float halfX, float halfZ, float height, Color color) {
    const Vector3 ridgeRear = base + Vector3(0, height, -halfZ);
    const Vector3 ridgeFront = base + Vector3(0, height, halfZ);
    const Vector3 inside = base + Vector3(0, height * 0.3f, 0);
    // The two slopes list their corners in mirrored order; Quad evens that out. The underside is
    // left open.
    for (float side : {-1.0f, 1.0f})
        Quad(base + Vector3(side * halfX, 0, -halfZ), base + Vector3(side * halfX, 0, halfZ),
             ridgeFront, ridgeRear, color, inside);
    Triangle(base + Vector3(-halfX, 0, -halfZ), base + Vector3(halfX, 0, -halfZ), ridgeRear, color,
             inside);
    Triangle(base + Vector3(-halfX, 0, halfZ), base + Vector3(halfX, 0, halfZ), ridgeFront, color,
             inside);
}

void MeshBuilder::Loft(std::span<const Section> sections, Color color) {
    if (sections.size() < 2)
        return;
    // The cross-section as six points from the lower left round the top to the lower right.
    auto ring = [](const Section& s, Vector3 out[6]) {
        // Limits the bevel to half of the half-width and half of the height, so the six points
        // keep their order. A section 0.3 high with a bevel of 0.2 gets 0.15.
        const float b = std::min({s.bevel, s.halfWidth * 0.5f, (s.top - s.bottom) * 0.5f});
        out[0] = {-s.halfWidth, s.bottom, s.z};
        out[1] = {-s.halfWidth, s.top - b, s.z};
        out[2] = {-s.halfWidth + b, s.top, s.z};
        out[3] = {s.halfWidth - b, s.top, s.z};
        out[4] = {s.halfWidth, s.top - b, s.z};
        out[5] = {s.halfWidth, s.bottom, s.z};
    };
    Vector3 a[6], b[6];
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& s0 = sections[i];
        const Section& s1 = sections[i + 1];
        ring(s0, a);
        ring(s1, b);
        const Vector3 inside{0, (s0.bottom + s0.top + s1.bottom + s1.top) * 0.25f,
                             (s0.z + s1.z) * 0.5f};
        // Five strips join six points; the missing one, from the last point back to the first, is
        // the open underside.
        for (int k = 0; k < 5; ++k)
            Quad(a[k], b[k], b[k + 1], a[k + 1], color, inside);
    }
    // End caps: the section is convex, two quads close it.
    const Section& first = sections.front();
    const Section& last = sections.back();
    // The caps are flat in z, so only this point's z matters to them: it has to lie between the
    // two ends, which needs different z values there.
    const Vector3 middle{0, (first.bottom + first.top) * 0.5f, (first.z + last.z) * 0.5f};
    for (const Section* s : {&first, &last}) {
        ring(*s, a);
        Quad(a[0], a[1], a[4], a[5], color, middle);
        Quad(a[1], a[2], a[3], a[4], color, middle);
    }
}

void MeshBuilder::Append(const engine::Mesh& other) {
    // Taken before the insertions, as the copied indices must be shifted past the vertices already
    // here. The other mesh needs a normal and a colour for each position, or everything added
    // later would be out of step.
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    mesh_->positions.insert(mesh_->positions.end(), other.positions.begin(), other.positions.end());
    mesh_->normals.insert(mesh_->normals.end(), other.normals.begin(), other.normals.end());
    mesh_->colors.insert(mesh_->colors.end(), other.colors.begin(), other.colors.end());
    for (std::uint32_t i : other.indices)
        mesh_->indices.push_back(base + i);
    // Once set this stays set: a single two-sided mesh with faces makes the whole result
    // two-sided, while an empty one changes nothing.
    appendedTwoSided_ |= !other.backFacesHidden && !other.indices.empty();
}

engine::MeshPtr MeshBuilder::Finish() {
    // Back faces may be hidden only when the shapes were built for viewers on the road and nothing
    // two-sided was appended.
    mesh_->backFacesHidden = roadsideOnly_ && !appendedTwoSided_;
    ++mesh_->version;
    return mesh_;
}

}  // namespace content
