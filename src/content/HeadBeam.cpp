/*
 * Creates a flat, vertex-coloured patch once and shares its mesh and material between all beams.
 * Each car gets a child object that scales the unit patch to its own size, plus a switch on the
 * root that follows the night lamps. The fade lives entirely in the vertex alpha.
 */
#include "content/HeadBeam.h"

#include <cstdint>

#include "content/CarBodies.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace content {

const engine::MeshPtr& HeadBeamMesh() {
    static const engine::MeshPtr mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "HeadBeam";
        // Rows from the nose ahead, columns across; alpha is the row's times the column's.
        constexpr float kAlong[] = {0.0f, 0.12f, 0.45f, 1.0f};
        constexpr float kAlongAlpha[] = {0.55f, 0.8f, 0.45f, 0.0f};
        constexpr float kAcross[] = {-1.0f, -0.45f, 0.0f, 0.45f, 1.0f};
        constexpr float kAcrossAlpha[] = {0.0f, 0.75f, 1.0f, 0.75f, 0.0f};
        constexpr auto columns = static_cast<std::uint32_t>(std::size(kAcross));
        for (size_t r = 0; r < std::size(kAlong); ++r) {
            // Half the width grows linearly from 0.5 at the nose to 1.5 at the far edge; at 0.45
            // along it is 0.95.
            const float halfWidth = 0.5f * (1.0f + 2.0f * kAlong[r]);
            for (size_t c = 0; c < std::size(kAcross); ++c) {
                m->positions.push_back({kAcross[c] * halfWidth, 0, kAlong[r]});
                // Alpha peaks at 0.8 * 1.0 in the middle of the second row; the outer columns and
                // the last row multiply to 0.
                m->colors.push_back({1, 1, 1, kAlongAlpha[r] * kAcrossAlpha[c]});
            }
        }
        m->normals.assign(m->positions.size(), engine::Vector3{0, 1, 0});
        for (std::uint32_t r = 0; r + 1 < std::size(kAlong); ++r)
            for (std::uint32_t c = 0; c + 1 < columns; ++c) {
                // Vertices are stored row by row, five to a row. The first cell has a = 0, b = 1,
                // d = 5, e = 6 and gives triangles 0-5-6 and 0-6-1, both wound the same way.
                const std::uint32_t a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
                m->indices.insert(m->indices.end(), {a, d, e, a, e, b});
            }
        ++m->version;
        return m;
    }();
    return mesh;
}

const engine::MaterialPtr& HeadBeamMaterial() {
    // Below full opacity, so it is blended over the road after the opaque things.
    static const auto m = [] {
        auto material =
            std::make_shared<engine::Material>("HeadBeam", engine::Color{1.0f, 0.9f, 0.6f, 0.6f});
        material->emission({1.0f, 0.86f, 0.55f});
        return material;
    }();
    return m;
}

void HeadBeamSwitch::LateUpdate() {
    const bool on = CarLampsLightTheNight();
    if (beam && beam->activeSelf() != on)
        beam->SetActive(on);
}

engine::GameObject& AddHeadBeam(engine::GameObject& root, float front, float width, float length) {
    engine::GameObject& beam = *engine::GameObject::Create("HeadBeam", &root.transform());
    // The small lift keeps the patch from coinciding with a road surface at the root's height.
    beam.transform().localPosition({0, 0.04f, front});
    beam.transform().localScale({width, 1, length});
    auto* mr = beam.AddComponent<engine::MeshRenderer>(HeadBeamMesh(), HeadBeamMaterial());
    mr->castShadows = false;
    beam.SetActive(CarLampsLightTheNight());
    // The switch sits on the root, because a component on the beam would go quiet along with it.
    root.AddComponent<HeadBeamSwitch>()->beam = &beam;
    return beam;
}

}  // namespace content
