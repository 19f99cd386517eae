#pragma once
// Simple meshes the content builds its models from.

#include "platform/render/Mesh.h"

namespace content {

// A cube of side 1 centred on the origin (24 vertices, outward normals); shared, never edited.
engine::MeshPtr UnitBox();

}  // namespace content
