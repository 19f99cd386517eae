/*
 * Builds one cube mesh on the first call and hands the same pointer to later callers, so an edit
 * through it would show in each model that uses it.
 */
#include "content/Shapes.h"

namespace content {

namespace {
engine::MeshPtr MakeUnitBox() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "UnitBox";
    struct Face {
        engine::Vector3 normal, u, v;
    };
    // In each row u x v equals the normal, which gives the six faces the same winding seen from
    // outside; swapping u and v would turn a face inside out.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            mesh->positions.push_back(f.normal * 0.5f + f.u * (0.5f * c[0]) + f.v * (0.5f * c[1]));
            mesh->normals.push_back(f.normal);
            mesh->uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->indices.push_back(base + i);
    }
    return mesh;
}
}  // namespace

engine::MeshPtr UnitBox() {
    static const engine::MeshPtr box = MakeUnitBox();
    return box;
}

}  // namespace content
