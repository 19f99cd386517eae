#pragma once
// The drawn road of one segment: asphalt, lane and edge lines, verges and the barriers' faces
// toward the road, in one vertex-coloured mesh under a white material, so a segment's road is
// one object and one draw call. Only the faces a driver on the road can see are in it (tops,
// the barriers' inner sides); every segment of a map shares the same mesh.

#include "platform/render/Mesh.h"

namespace content {

// The road mesh of a map (0 countryside, 1 desert, 2 night city), in segment space (local z 0
// .. segment length), built once per process.
engine::MeshPtr RoadSegmentMesh(int mapId);

}  // namespace content
