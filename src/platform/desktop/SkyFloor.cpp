#include "platform/desktop/SkyFloor.h"

#include <cmath>

namespace engine::desktop {
namespace {

// A ray d from height a above the ground meets it at view depth s = a / -d.y (d's component
// along the camera's forward is 1), at the world offset s * d from the camera. Every test below
// is then linear in d, or convex (|d.x|), so it holds over a whole rectangle of the
// viewport once it holds at the rectangle's corners.
bool Meets(Vector3 d, float a, const RenderSettings::CoveringGround& g, float nearClip,
           float farClip) {
    const float down = -d.y;
    if (down <= 1e-6f)
        return false;
    return a >= nearClip * down &&               // past the near plane
           a <= farClip * down &&                // and before the far one
           a * d.z <= g.ahead * down &&          // not beyond the ground ahead
           -a * d.z <= g.behind * down &&        // nor behind
           a * std::fabs(d.x) <= g.side * down;  // nor to either side
}

}  // namespace

bool RayMeetsGround(const ViewRays& view, const RenderSettings::CoveringGround& ground, float nx,
                    float ny) {
    const float a = view.position.y - ground.height;
    if (!ground.any() || a <= 0)
        return false;
    const Vector3 d = view.forward + view.right * nx + view.up * ny;
    return Meets(d, a, ground, view.nearClip, view.farClip);
}

int RowsOnTheGround(const ViewRays& view, const RenderSettings::CoveringGround& ground, int rows) {
    if (rows <= 0)
        return 0;
    // Rows 0 .. n - 1 span ny from -1 to -1 + 2n / rows; whether they are all covered only
    // shrinks as n grows, so the largest such n is found by halving.
    auto covered = [&](int n) {
        const float top = -1.0f + 2.0f * static_cast<float>(n) / static_cast<float>(rows);
        for (float nx : {-1.0f, 1.0f})
            for (float ny : {-1.0f, top})
                if (!RayMeetsGround(view, ground, nx, ny))
                    return false;
        return true;
    };
    if (!covered(1))
        return 0;
    int lo = 1, hi = rows;  // covered(lo) holds; covered(hi + 1) is out of the viewport
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (covered(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

}  // namespace engine::desktop
