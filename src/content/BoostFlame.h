#pragma once
// The boost flame out of a car's exhaust: a tapered blue plume, blended so it fades to nothing
// at its tip, round a short white-hot core. Both meshes and materials are shared by every car;
// the flame flickers in length and width while it burns (FlameFlicker).

#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The plume: a round cone along -z from its base at the origin, radius 1 at the nozzle swelling
// a little before it narrows to a point at length 1; its vertex alpha falls to 0 at the tip.
const engine::MeshPtr& FlamePlumeMesh();
// The core: the same shape, opaque, drawn inside the plume.
const engine::MeshPtr& FlameCoreMesh();
const engine::MaterialPtr& FlamePlumeMaterial();
const engine::MaterialPtr& FlameCoreMaterial();

// A flame named "Flame" under `parent` with its nozzle at `nozzle`, pointing backwards (-z),
// `radius` wide at the nozzle and `length` long. Starts hidden.
engine::GameObject& AddBoostFlame(engine::Transform& parent, engine::Vector3 nozzle, float radius,
                                  float length);

}  // namespace content
