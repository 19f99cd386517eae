#include <gtest/gtest.h>

#include "platform/math/Vector.h"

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
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
}

TEST(Math, LookRotationFacesTheTarget) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    Vector3 f = q * Vector3::forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-3f);
}
