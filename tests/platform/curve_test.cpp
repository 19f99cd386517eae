// Animation curves.
#include <gtest/gtest.h>

#include "platform/core/Curve.h"

using namespace engine;

namespace {

// Checks curve evaluation at the keys, between them and outside their range, first on two
// ready-made shapes and then on keys added by hand.
TEST(AnimationCurve, LinearIsExactAndClampedOutside) {
    AnimationCurve c = AnimationCurve::Linear(0, 10, 2, 20);
    struct Case {
        float t, v;
    } cases[] = {{-1, 10}, {0, 10}, {0.5f, 12.5f}, {1, 15}, {2, 20}, {5, 20}};
    for (const auto& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-4f) << k.t;
}

TEST(AnimationCurve, EaseInOutIsFlatAtTheEndsAndSymmetric) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(c.Evaluate(0.1f), 0.1f);  // slow start
    EXPECT_GT(c.Evaluate(0.9f), 0.9f);  // slow finish
    EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-5f);
}

TEST(AnimationCurve, KeysStaySortedAndHermiteUsesTangents) {
    AnimationCurve c;
    // With no keys yet, the curve answers 0 rather than failing.
    EXPECT_EQ(c.Evaluate(3), 0.0f);
    c.AddKey(Keyframe{1, 1, 0, 0});
    // Added second though it comes earlier in time, so keys()[0] below proves that AddKey sorts.
    c.AddKey(Keyframe{0, 0, 0, 2});
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[0].time, 0);
    // h10 weights the out-tangent: at s = 0.5 the value is 0.5 + 0.125 * 2.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-5f);
}

}  // namespace
