#include "content/RoadSurface.h"

#include <map>

#include "content/MeshBuilder.h"
#include "content/RoadLayout.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
using namespace content::road;

struct RoadColours {
    Color asphalt, line, barrier, verge;
};

RoadColours ColoursOf(int mapId) {
    switch (mapId) {
        case 1:  // desert
            return {{0.33f, 0.31f, 0.30f},
                    {0.95f, 0.85f, 0.3f},
                    {0.8f, 0.45f, 0.2f},
                    {0.85f, 0.72f, 0.45f}};
        case 2:  // night city
            return {{0.12f, 0.12f, 0.15f},
                    {0.9f, 0.9f, 0.95f},
                    {0.3f, 0.3f, 0.4f},
                    {0.2f, 0.22f, 0.28f}};
        default:  // countryside
            return {{0.25f, 0.25f, 0.27f},
                    {0.95f, 0.95f, 0.95f},
                    {0.75f, 0.75f, 0.78f},
                    {0.30f, 0.55f, 0.25f}};
    }
}

// A flat rectangle at height y from x0 to x1 over z0 .. z1, facing up.
void Top(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, Color c) {
    b.Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, c, {(x0 + x1) * 0.5f, y - 1, z0});
}

engine::MeshPtr Build(int mapId) {
    const RoadColours c = ColoursOf(mapId);
    MeshBuilder b("Road");
    b.OnlyFacesSeenFromTheRoad(true);
    // The asphalt first: it covers most of the lower picture, so what follows is mostly
    // rejected by the depth test.
    const float wallFoot = kHalfWidth + 0.05f;
    Top(b, -kHalfWidth, kHalfWidth, 0, 0, kSegmentLength, c.asphalt);
    // Dashed lines between the lanes: 4 units of paint every 10 (the paint's edges catch the
    // light up close, so they are boxes; their backs and bottoms are left out).
    for (int gap = 0; gap < 3; ++gap) {
        const float x = (kLanes[gap] + kLanes[gap + 1]) * 0.5f;
        for (float z = 3; z < kSegmentLength; z += 10)
            b.Box({0.15f, 0.02f, 4}, {x, 0.01f, z}, c.line);
    }
    for (float side : {-1.0f, 1.0f}) {
        // A solid edge line in front of each barrier.
        b.Box({0.2f, 0.02f, kSegmentLength},
              {side * (kHalfWidth - 0.45f), 0.01f, kSegmentLength * 0.5f}, c.line);
        // The barrier: its side toward the road and its top.
        const float inner = side * wallFoot;
        const float outer = side * (kHalfWidth + 0.05f + kWallThickness);
        b.Quad({inner, 0, 0}, {inner, kWallHeight, 0}, {inner, kWallHeight, kSegmentLength},
               {inner, 0, kSegmentLength}, c.barrier, {outer, kWallHeight * 0.5f, 0});
        Top(b, inner, outer, kWallHeight, 0, kSegmentLength, c.barrier);
        // The verge, from the asphalt's edge to the fence line, or in the city to the pavement.
        const float vergeOuter = mapId == 2 ? kPavementInner : kVergeOuter;
        Top(b, side * kHalfWidth, side * vergeOuter, -0.03f, 0, kSegmentLength, c.verge);
    }
    return b.Finish();
}

}  // namespace

engine::MeshPtr RoadSegmentMesh(int mapId) {
    static std::map<int, engine::MeshPtr> cache;
    engine::MeshPtr& mesh = cache[mapId];
    if (!mesh)
        mesh = Build(mapId);
    return mesh;
}

}  // namespace content
