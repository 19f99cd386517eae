#pragma once
// Builds flat-shaded, vertex-coloured low-poly meshes: many shapes of many colours in one mesh,
// so a whole stretch of scenery or the trim of a car is one object and one draw call under a
// single white material.

#include <span>

#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace content {

class MeshBuilder {
  public:
    explicit MeshBuilder(const char* name);

    // Scenery beside the road is only ever seen from the road, from behind (lower z) and
    // from a few units up. With this set, faces no viewer there can see (backs, bottoms, the
    // sides turned away from the road, roofs above eye height) are left out: the renderer
    // would fill them and a software rasteriser pays for every triangle it sets up. The faces
    // left are the outsides of shapes seen from the road, so the mesh also lets the renderer
    // skip whichever of them turn away from the camera (Mesh::backFacesHidden).
    void OnlyFacesSeenFromTheRoad(bool on) { roadsideOnly_ = on; }

    // A flat four-cornered face; its normal points away from `inside`, and so does each of its
    // triangles' (b - a) x (c - a).
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Color color, engine::Vector3 inside);
    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color color,
                  engine::Vector3 inside);
    // A box of full `size` centred on `center`, turned by `yawDegrees` about the vertical axis.
    void Box(engine::Vector3 size, engine::Vector3 center, engine::Color color,
             float yawDegrees = 0);
    // A four-sided block standing on `base` (centre of its bottom face): bottom half-extents
    // (x, z) narrowing to top half-extents; top (0, 0) makes a pyramid. Mesas, hills, cabins.
    void Tapered(engine::Vector3 base, engine::Vector2 bottomHalf, engine::Vector2 topHalf,
                 float height, engine::Color color, float yawDegrees = 0);
    // A tapered block whose top is shifted along z (a car cabin with raked screens).
    void Cabin(engine::Vector3 base, float halfWidthBottom, float halfWidthTop, float zRearBottom,
               float zFrontBottom, float zRearTop, float zFrontTop, float height,
               engine::Color color);
    // An n-sided cone or cylinder standing on `base` (trees, silos, cacti).
    void Cone(engine::Vector3 base, float bottomRadius, float topRadius, float height, int sides,
              engine::Color color);
    // An n-sided cylinder lying along x (wheels).
    void Wheel(engine::Vector3 center, float radius, float width, int sides, engine::Color color);
    // A roof ridge along z: a triangular prism on top of a box of half-width `halfX`.
    void Gable(engine::Vector3 base, float halfX, float halfZ, float height, engine::Color color);

    // One cross-section of a lofted shell: at `z`, from `bottom` to `top`, `halfWidth` to each
    // side of the centre line, its two upper edges bevelled by `bevel`.
    struct Section {
        float z, bottom, top, halfWidth, bevel;
    };
    // A shell through `sections` (in increasing z): sides, bevels and top between neighbours
    // and a flat cap at each end; no underside. A car body is its side profile lofted this way.
    void Loft(std::span<const Section> sections, engine::Color color);

    // Appends another mesh's faces after this one's (the result hides back faces only if both
    // meshes do).
    void Append(const engine::Mesh& other);

    bool empty() const { return mesh_->positions.empty(); }
    engine::MeshPtr Finish();

  private:
    bool Hidden(engine::Vector3 normal, engine::Vector3 center) const;

    engine::MeshPtr mesh_;
    bool roadsideOnly_ = false;
    bool appendedTwoSided_ = false;
};

}  // namespace content
