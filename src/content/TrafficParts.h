#pragma once
// Low-poly building blocks shared by the road, traffic, police and time-gate content: box
// meshes, shared materials (one per colour name for the whole process) and small object
// helpers.

#include <string>

#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
class BoxCollider;
}  // namespace engine

namespace content::parts {

// An axis-aligned box of the given full size centred on `center` (object space).
engine::MeshPtr BoxMesh(engine::Vector3 size, engine::Vector3 center = {});
// Adds such a box to an existing mesh, so parts of one material share one mesh and one object
// (every object costs the engine a little on every pass).
void AppendBox(engine::Mesh& mesh, engine::Vector3 size, engine::Vector3 center);

// The shared material of that name, made with `color` (and `emission`) the first time.
engine::MaterialPtr SharedMaterial(const std::string& name, engine::Color color,
                                   engine::Color emission = engine::Color::black());

// A child object carrying one box mesh.
engine::GameObject* AddBox(engine::Transform& parent, const std::string& name, engine::Vector3 size,
                           engine::Vector3 center, const engine::MaterialPtr& material);

// A child object carrying a mesh built by the caller.
engine::GameObject* AddMesh(engine::Transform& parent, const std::string& name,
                            engine::MeshPtr mesh, const engine::MaterialPtr& material);

// A child object at `localPosition` (untagged, layer 0).
engine::GameObject* AddChild(engine::Transform& parent, const std::string& name,
                             engine::Vector3 localPosition = {});

// A box collider on `go`.
engine::BoxCollider* AddBoxCollider(engine::GameObject& go, engine::Vector3 size,
                                    engine::Vector3 center, bool isTrigger);

}  // namespace content::parts
