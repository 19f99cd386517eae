/*
 * Checks the rotation and interpolation helpers against known angles and points, then the camera's
 * field of view on screens of different shapes. Rotations are compared by the turn they make
 * rather than by their Euler numbers, since different triples can describe the same turn. The
 * tests share no state and build no scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Vector.h"
#include "platform/render/Renderer.h"

using namespace engine;

TEST(Math, EulerRoundTripsThroughQuaternion) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 90, 0}}, {{30, 45, 10}}, {{0, 0, 350}}, {{10, 200, 0}}};
    for (const auto& c : cases) {
        Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
        Quaternion a = Quaternion::Euler(c.euler), b = Quaternion::Euler(back);
        EXPECT_LT(Quaternion::Angle(a, b), 0.01f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(Math, YawRotatesForwardToRight) {
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST(Math, InterpolationHelpersClamp) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // Equal ends would mean dividing by zero; the defined answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
}

TEST(Math, LookRotationFacesTheTarget) {
    // The direction is not of unit length: the result is (1, 0, 1) divided by the square root of
    // 2.
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    Vector3 f = q * Vector3::forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-3f);
}

namespace {

// A camera meant for 16:9 keeps its horizontal view on narrower screens and its vertical one
// on wider screens.
TEST(CameraFieldOfView, NarrowScreensWidenTheVerticalFieldToKeepTheHorizontalView) {
    engine::Camera camera;
    camera.fieldOfView = 60;
    camera.minAspect = 16.0f / 9.0f;
    // Half the view's width at unit distance, about 1.026. At 4:3 that needs a vertical field of
    // about 75 degrees.
    const float wide = std::tan(30 * engine::Mathf::Deg2Rad) * camera.minAspect;
    for (float aspect : {16.0f / 9.0f, 2560.0f / 1080.0f})
        EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(aspect), 60.0f) << aspect;
    for (float aspect : {4.0f / 3.0f, 720.0f / 1280.0f}) {
        const float v = camera.VerticalFieldOfView(aspect);
        EXPECT_GT(v, 60.0f);
        EXPECT_NEAR(std::tan(v * 0.5f * engine::Mathf::Deg2Rad) * aspect, wide, 1e-4f) << aspect;
    }
    // Zero turns the widening off, even on a narrow screen.
    camera.minAspect = 0;
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0.5f), 60.0f);
}

}  // namespace
