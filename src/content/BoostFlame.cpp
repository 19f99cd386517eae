/*
 * Builds one unit-sized tapered cone in two versions, fading and solid, and hangs the pair under a
 * parent as a small tree of objects. The meshes and materials are function-local statics, made on
 * first use and shared by every flame after that. Size therefore lives only in each child's scale,
 * while a change to a mesh or material shows on all flames at once. The flicker component and the
 * active switch sit on the object above both children, so plume and core act together.
 */
#include "content/BoostFlame.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/SpeedFeel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;

// Rings along the flame: how far back (0..1) and how wide (of the nozzle), and the alpha there.
struct Ring {
    float along, width, alpha;
};
constexpr Ring kRings[] = {
    {0, 1.0f, 0.7f}, {0.15f, 1.25f, 0.55f}, {0.45f, 0.85f, 0.3f}, {0.75f, 0.4f, 0.1f}};
constexpr int kSides = 10;

// Vertex i of ring r has index r * kSides + i. Four rings of ten fill 0 to 39, the tip is 40 and
// the nozzle centre 41; the index loops below rely on that order.
engine::MeshPtr TaperedFlame(const char* name, bool fades) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    const float pi = std::numbers::pi_v<float>;
    for (const Ring& ring : kRings)
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * pi * static_cast<float>(i) / kSides;
            m->positions.push_back(
                {std::cos(a) * ring.width, std::sin(a) * ring.width, -ring.along});
            m->normals.push_back({std::cos(a), std::sin(a), 0});
            m->colors.push_back({1, 1, 1, fades ? ring.alpha : 1.0f});
        }
    const auto tip = static_cast<std::uint32_t>(m->positions.size());
    m->positions.push_back({0, 0, -1});
    m->normals.push_back({0, 0, -1});
    m->colors.push_back({1, 1, 1, 0});
    const auto nozzle = static_cast<std::uint32_t>(m->positions.size());
    m->positions.push_back({0, 0, 0});
    m->normals.push_back({0, 0, 1});
    m->colors.push_back({1, 1, 1, 1});
    constexpr auto sides = static_cast<std::uint32_t>(kSides);
    constexpr auto rings = static_cast<std::uint32_t>(std::size(kRings));
    for (std::uint32_t i = 0; i < sides; ++i) {
        // The last side wraps to the first, so side 9 joins side 0 and the seam needs no doubled
        // vertices.
        const std::uint32_t j = (i + 1) % sides;
        for (std::uint32_t r = 0; r + 1 < rings; ++r) {
            const std::uint32_t a = r * sides + i, b = r * sides + j;
            const std::uint32_t c = a + sides, d = b + sides;
            m->indices.insert(m->indices.end(), {a, b, d, a, d, c});
        }
        m->indices.insert(m->indices.end(),
                          {(rings - 1) * sides + i, (rings - 1) * sides + j, tip});
        // The cap takes j before i, the reverse of the tip fan, because it faces +z and not
        // backwards.
        m->indices.insert(m->indices.end(), {nozzle, j, i});
    }
    ++m->version;
    return m;
}

engine::MaterialPtr Glow(const char* name, Color diffuse, Color emission) {
    auto m = std::make_shared<engine::Material>(name, diffuse);
    m->emission(emission);
    return m;
}

}  // namespace

const engine::MeshPtr& FlamePlumeMesh() {
    static const engine::MeshPtr mesh = TaperedFlame("BoostFlamePlume", true);
    return mesh;
}

const engine::MeshPtr& FlameCoreMesh() {
    static const engine::MeshPtr mesh = TaperedFlame("BoostFlameCore", false);
    return mesh;
}

const engine::MaterialPtr& FlamePlumeMaterial() {
    // Below full opacity, so it is blended over the road and the core after the opaque things.
    static const auto m = Glow("BoostFlamePlume", {0.1f, 0.3f, 0.9f, 0.85f}, {0.1f, 0.35f, 1.0f});
    return m;
}

const engine::MaterialPtr& FlameCoreMaterial() {
    static const auto m = Glow("BoostFlameCore", {0.2f, 0.2f, 0.2f, 1}, {0.9f, 0.95f, 1.0f});
    return m;
}

engine::GameObject& AddBoostFlame(engine::Transform& parent, Vector3 nozzle, float radius,
                                  float length) {
    engine::GameObject& flame = *engine::GameObject::Create("Flame", &parent);
    flame.transform().localPosition(nozzle);
    engine::GameObject& plume = *engine::GameObject::Create("Plume", &flame.transform());
    plume.transform().localScale({radius, radius, length});
    plume.AddComponent<engine::MeshRenderer>(FlamePlumeMesh(), FlamePlumeMaterial());
    engine::GameObject& core = *engine::GameObject::Create("Core", &flame.transform());
    // Narrower and shorter than the plume, so it stays inside: radius 0.1 and length 0.8 give a
    // core of 0.055 by 0.4.
    core.transform().localScale({radius * 0.55f, radius * 0.55f, length * 0.5f});
    core.AddComponent<engine::MeshRenderer>(FlameCoreMesh(), FlameCoreMaterial());
    flame.AddComponent<FlameFlicker>();
    // Switched off last, once both children and the flicker are attached; the caller activates it.
    flame.SetActive(false);
    return flame;
}

}  // namespace content
