// Where the sky can stop: the rows at the bottom of a view whose every ray meets the scene's
// declared ground, checked against rays traced to the ground plane one pixel at a time.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/SkyFloor.h"
#include "platform/math/Vector.h"

namespace {

using engine::Quaternion;
using engine::RenderSettings;
using engine::Vector3;
using engine::desktop::RowsOnTheGround;
using engine::desktop::ViewRays;

constexpr int kWidth = 192, kHeight = 108;

struct Shot {
    const char* name;
    Vector3 position;
    Vector3 euler;  // pitch (down positive), yaw, roll in degrees
    float fovY;
    bool mirror;
    float nearClip;
};

ViewRays RaysOf(const Shot& s) {
    const Quaternion q = Quaternion::Euler(s.euler.x, s.euler.y, s.euler.z);
    const float tanY = std::tan(s.fovY * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * kWidth / kHeight * (s.mirror ? -1.0f : 1.0f);
    return {s.position,
            q * Vector3::forward(),
            q * Vector3::right() * tanX,
            q * Vector3::up() * tanY,
            s.nearClip,
            1000.0f};
}

// Traced the long way: the unit ray through the pixel, its point on the ground plane, that
// point's offset from the camera and its depth along the view.
bool PixelSeesGround(const ViewRays& v, const RenderSettings::CoveringGround& g, float nx,
                     float ny) {
    const Vector3 dir = (v.forward + v.right * nx + v.up * ny).normalized();
    if (dir.y >= 0)
        return false;
    const float t = (v.position.y - g.height) / -dir.y;
    const Vector3 offset = dir * t;
    const float depth = Vector3::Dot(offset, v.forward.normalized());
    return depth >= v.nearClip && depth <= v.farClip && offset.z <= g.ahead &&
           -offset.z <= g.behind && std::fabs(offset.x) <= g.side;
}

float PixelNdc(int i, int n) {  // the centre of pixel i of n
    return -1.0f + 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

const RenderSettings::CoveringGround kRoad{
    .height = -0.03f, .behind = 35, .ahead = 240, .side = 250};

const Shot kShots[] = {
    {"chase", {0, 2.2f, -6}, {0, 0, 0}, 60, false, 0.3f},
    {"chase at speed, shaken", {1.5f, 2.4f, -6}, {2, 3, 4}, 75, false, 0.3f},
    {"high mount", {0, 7, -8}, {28, 0, 0}, 60, false, 0.3f},
    {"cockpit", {-0.4f, 1.1f, 0.3f}, {-3, 0, 0}, 60, false, 0.3f},
    {"rear mirror", {0, 1.3f, 0.2f}, {0, 180, 0}, 60, true, 2.5f},
    {"rolled hard", {0, 2.2f, 0}, {5, 0, 35}, 60, false, 0.3f},
};

TEST(SkyFloorTest, EveryPixelOfTheRowsLeftToTheGroundSeesTheGroundAndTheNextRowDoesNot) {
    for (const Shot& s : kShots) {
        const ViewRays v = RaysOf(s);
        const int rows = RowsOnTheGround(v, kRoad, kHeight);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_TRUE(PixelSeesGround(v, kRoad, PixelNdc(x, kWidth), PixelNdc(y, kHeight)))
                    << s.name << ": pixel " << x << ", row " << y << " of " << rows;
        if (rows < kHeight) {  // one row more would take in a ray that misses the ground
            const float top = -1.0f + 2.0f * static_cast<float>(rows + 1) / kHeight;
            bool misses = false;
            for (float nx : {-1.0f, 1.0f})
                for (float ny : {-1.0f, top})
                    misses = misses || !PixelSeesGround(v, kRoad, nx, ny);
            EXPECT_TRUE(misses) << s.name << ": row " << rows << " could go to the ground too";
        }
    }
}

TEST(SkyFloorTest, ALevelRoadViewLeavesTheGroundEverythingBelowTheFarEdgeOfItsReach) {
    const Shot chase = kShots[0];
    const ViewRays v = RaysOf(chase);
    const int rows = RowsOnTheGround(v, kRoad, kHeight);
    // The ground's far edge ahead lies this many rows under the horizon (the middle row).
    const float dip = (chase.position.y - kRoad.height) / kRoad.ahead / v.up.y;
    const int edge = static_cast<int>(std::floor((1.0f - dip) * 0.5f * kHeight));
    EXPECT_GE(rows, edge - 2);
    EXPECT_LE(rows, kHeight / 2);
}

TEST(SkyFloorTest, NothingIsLeftToAGroundThatIsNotSetOrNotBelowTheCamera) {
    const ViewRays chase = RaysOf(kShots[0]);
    EXPECT_EQ(RowsOnTheGround(chase, RenderSettings::CoveringGround{}, kHeight), 0);
    ViewRays under = chase;
    under.position.y = -1;
    EXPECT_EQ(RowsOnTheGround(under, kRoad, kHeight), 0);
    ViewRays up = RaysOf({"up", {0, 2, 0}, {-60, 0, 0}, 60, false, 0.3f});
    EXPECT_EQ(RowsOnTheGround(up, kRoad, kHeight), 0);
    ViewRays down = RaysOf({"down", {0, 2, 0}, {90, 0, 0}, 60, false, 0.3f});
    EXPECT_EQ(RowsOnTheGround(down, kRoad, kHeight), kHeight) << "straight down: all ground";
}

}  // namespace
