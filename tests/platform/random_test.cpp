// Seedable game randomness and the strong source.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

using namespace engine;

namespace {

// The generator is shared global state, and seeding it again must restart the sequence from its
// first number.
TEST(Random, SameSeedSameSequence) {
    Random::InitState(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::InitState(7);
    std::set<int> seen;
    // Only -2, -1, 0, 1 and 2 are possible; with 2000 draws, missing one of them is practically
    // ruled out.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // With the ends reversed, the first argument is returned.
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range does not fit in an int, so a plain int subtraction would overflow.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random::InitState(99);
    // Both start far outside the range, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Unlike the integer version, the upper end is allowed. 5000 draws should come within 0.01 of
    // each end.
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 2.99f);
}

TEST(SecureRandom, FillsAndDiffers) {
    EXPECT_NE(SecureRandom::NextU64(), SecureRandom::NextU64());
    // 16 bytes give two hex digits each, hence 32 characters.
    std::string hex = SecureRandom::Hex(16);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
