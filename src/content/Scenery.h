#pragma once
// The roadside scenery of the race maps: fields, trees, hills and farms in the countryside;
// rocks, cacti and mesas in the desert; lit buildings and street lamps in the night city.
// Purely visual: no colliders, so it costs the physics world nothing. It is attached to the road
// segments, so it moves ahead with them.

namespace engine {
class Transform;
}

namespace content {

// Adds the scenery of one road segment (local z 0 .. segment length) under `segment`: one object
// per material (a vertex-coloured mesh, plus emissive lights on the night map). Segments share
// their meshes: there are three variants per map, built once per process.
void AddSegmentScenery(engine::Transform& segment, int mapId, int segmentIndex);

}  // namespace content
