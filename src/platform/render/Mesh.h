#pragma once
// Triangle meshes built in code by the content (cars, road, scenery) and drawn by the renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;   // optional; empty or one per position
    std::vector<Color> colors;  // optional per-vertex tint; empty or one per position
    std::vector<std::uint32_t> indices;
    unsigned version = 0;  // bump after editing so the renderer re-uploads
    // Every triangle (a, b, c) shows only the side its normal (b - a) x (c - a) points to, and
    // no viewer ever looks at its other side (closed shapes, ground seen from above): the
    // renderer then skips the triangles turned away from the camera instead of filling and
    // hiding them.
    bool backFacesHidden = false;

    // Axis-aligned bounds of the positions (min, max); zero for an empty mesh.
    void Bounds(Vector3& min, Vector3& max) const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
