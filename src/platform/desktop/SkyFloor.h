#pragma once
// How far up from the bottom of a view the scene's own ground is sure to cover every pixel, so
// the sky, drawn first, can stop there (RenderSettings::coveringGround).

#include "platform/math/Vector.h"
#include "platform/render/RenderSettings.h"

namespace engine::desktop {

// A camera's view rays: the ray through the viewport point (nx, ny) in -1 .. 1 is
// forward + right * nx + up * ny, with right and up scaled by the tangents of the half angles
// (right turned round for a mirror image).
struct ViewRays {
    Vector3 position;
    Vector3 forward, right, up;
    float nearClip = 0, farClip = 0;
};

// Whether the ray through (nx, ny) meets the ground inside its reach from the camera, past the
// near plane and before the far one.
bool RayMeetsGround(const ViewRays& view, const RenderSettings::CoveringGround& ground, float nx,
                    float ny);

// The number of pixel rows, counted from the bottom of a viewport `rows` high, whose every ray
// meets the ground (0 when the ground is not set or not below the camera).
int RowsOnTheGround(const ViewRays& view, const RenderSettings::CoveringGround& ground, int rows);

}  // namespace engine::desktop
