/*
 * Finds the box around all positions in one pass, including vertices no index uses.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3::zero();
        return;
    }
    // Seeding from a vertex, not zero, keeps the origin from stretching the box.
    min = max = positions.front();
    for (const Vector3& p : positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace engine
