#include "content/MapAtmosphere.h"

#include "content/CarBodies.h"
#include "content/RoadLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace content {

using engine::Color;
using engine::RenderSettings;

namespace {

// What the road and its scenery cover around every race camera. The live segments reach at
// least a segment and its marker's lead short of four segments past the car, and at least the
// marker's lead behind it (the car's front meets the marker); the cameras ride up to about ten
// units behind the car and a few to its side; the verges, fields and ground lie at -0.03.
RenderSettings::CoveringGround RaceGround() {
    using namespace road;
    constexpr float kCameraBack = 10.0f, kCarHalf = 3.0f, kCameraSide = 10.0f;
    return {.height = -0.03f,
            .behind = kMarkerAhead - kCarHalf - kCameraBack,
            .ahead = (kSegments - 2) * kSegmentLength - kSegmentLength - kMarkerAhead,
            .side = kGroundOuter - kCameraSide};
}

}  // namespace

void ApplyMapAtmosphere(int mapId, engine::Light& sun) {
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Get();
    rs.coveringGround = RaceGround();
    SetCarLampGlow(mapId == 2);  // the lamps carry the night
    switch (mapId) {
        case 1:  // desert at dusk: a low orange sun, warm haze
            rs.skyZenith = {0.20f, 0.24f, 0.46f};
            rs.skyHorizon = {0.98f, 0.62f, 0.38f};
            rs.groundColor = {0.55f, 0.42f, 0.30f};
            rs.ambientSky = {0.46f, 0.40f, 0.44f};
            rs.ambientGround = {0.26f, 0.18f, 0.14f};
            rs.fogColor = {0.93f, 0.63f, 0.45f};
            rs.fogStart = 50.0f;
            rs.fogEnd = 300.0f;
            sun.transform().localEulerAngles({12.0f, 150.0f, 0});  // low, ahead
            sun.color = {1.0f, 0.70f, 0.45f};
            sun.intensity = 1.0f;
            break;
        case 2:  // city at night: a pale moon, dark blue haze; lamps carry the scene
            rs.skyZenith = {0.01f, 0.02f, 0.06f};
            rs.skyHorizon = {0.10f, 0.13f, 0.25f};
            rs.groundColor = {0.03f, 0.03f, 0.05f};
            rs.ambientSky = {0.34f, 0.36f, 0.50f};
            rs.ambientGround = {0.10f, 0.10f, 0.14f};
            rs.fogColor = {0.09f, 0.12f, 0.22f};
            rs.fogStart = 35.0f;
            rs.fogEnd = 230.0f;
            sun.transform().localEulerAngles({35.0f, 25.0f, 0});
            sun.color = {0.55f, 0.62f, 0.85f};
            sun.intensity = 0.8f;
            break;
        default:  // countryside by day
            rs.fogStart = 80.0f;
            rs.fogEnd = 360.0f;
            sun.color = {1.0f, 0.97f, 0.90f};
            sun.intensity = 1.0f;
            break;
    }
}

void ApplyGarageAtmosphere() {
    RenderSettings::Reset();
    SetCarLampGlow(false);
}

}  // namespace content
