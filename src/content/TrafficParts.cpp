/*
 * Turns sizes, centres and colours into geometry, materials and child objects for the content
 * builders. BoxMesh and, through it, AddBox rest on AppendBox, which writes the vertices, while
 * AddMesh and AddBox get their object from AddChild. Materials stay in a map for the whole run;
 * box meshes are not kept, so each AddBox call makes its own.
 */
#include "content/TrafficParts.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace content::parts {

engine::MeshPtr BoxMesh(engine::Vector3 size, engine::Vector3 center) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Box";
    AppendBox(*mesh, size, center);
    return mesh;
}

void AppendBox(engine::Mesh& target, engine::Vector3 size, engine::Vector3 center) {
    engine::Mesh* mesh = &target;
    const engine::Vector3 h = size * 0.5f;
    // Six faces, four corners each, so every face keeps its own flat normal.
    struct Face {
        engine::Vector3 normal, u, v;
    };
    // In each row u cross v gives the normal, so all six faces wind the same way; flipping one
    // sign would turn that face inside out.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Taken before the corners are added, so the indices point at this face's own four even
        // when the mesh already holds boxes: a second box starts at 24.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const engine::Vector3 n = engine::Vector3::Scale(f.normal, h);
        const engine::Vector3 u = engine::Vector3::Scale(f.u, h);
        const engine::Vector3 v = engine::Vector3::Scale(f.v, h);
        // For size {2, 4, 6}, h is {1, 2, 3} and the +x face's first corner lies at {1, -2, 3}
        // from the centre.
        const engine::Vector3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            mesh->positions.push_back(center + corners[i]);
            mesh->normals.push_back(f.normal);
            mesh->uvs.push_back(uvs[i]);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->indices.push_back(base + i);
    }
    ++mesh->version;
}

engine::MaterialPtr SharedMaterial(const std::string& name, engine::Color color,
                                   engine::Color emission) {
    static std::map<std::string, engine::MaterialPtr> materials;
    // The name alone is the key: a later call with the same name but another colour or emission
    // gets the first material unchanged.
    auto it = materials.find(name);
    if (it != materials.end())
        return it->second;
    auto material = std::make_shared<engine::Material>(name, color);
    if (!(emission == engine::Color::black()))
        material->emission(emission);
    materials.emplace(name, material);
    return material;
}

engine::GameObject* AddChild(engine::Transform& parent, const std::string& name,
                             engine::Vector3 localPosition) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->transform().localPosition(localPosition);
    return go;
}

engine::GameObject* AddMesh(engine::Transform& parent, const std::string& name,
                            engine::MeshPtr mesh, const engine::MaterialPtr& material) {
    engine::GameObject* go = AddChild(parent, name);
    go->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return go;
}

engine::GameObject* AddBox(engine::Transform& parent, const std::string& name, engine::Vector3 size,
                           engine::Vector3 center, const engine::MaterialPtr& material) {
    engine::GameObject* go = AddChild(parent, name);
    // The centre goes into the vertices and the child stays at its parent's origin, so turning or
    // scaling the child works about that origin, not the box's middle.
    go->AddComponent<engine::MeshRenderer>(BoxMesh(size, center), material);
    return go;
}

engine::BoxCollider* AddBoxCollider(engine::GameObject& go, engine::Vector3 size,
                                    engine::Vector3 center, bool isTrigger) {
    auto* collider = go.AddComponent<engine::BoxCollider>();
    collider->size = size;
    collider->center = center;
    collider->isTrigger(isTrigger);
    return collider;
}

}  // namespace content::parts
