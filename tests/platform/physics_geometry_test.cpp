// Oriented-box overlap and ray tests, on their own (no engine).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/physics/BoxGeometry.h"

using engine::Quaternion;
using engine::Vector3;
using engine::physics::AlignedTermsOf;
using engine::physics::BoundsOf;
using engine::physics::BoxShape;
using engine::physics::IsAxisAligned;
using engine::physics::OrientedBox;
using engine::physics::Overlaps;
using engine::physics::OverlapsAligned;
using engine::physics::RayHitsBox;
using engine::physics::StartsInside;

namespace {

struct BoxPose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale{1, 1, 1};
    Vector3 size{1, 1, 1};
};

BoxPose Box(Vector3 position = {}, Vector3 euler = {}, Vector3 scale = {1, 1, 1},
            Vector3 size = {1, 1, 1}) {
    return BoxPose{position, euler, scale, size};
}

OrientedBox Make(const BoxPose& s) {
    return OrientedBox::FromPose(s.position, Quaternion::Euler(s.euler), s.scale, Vector3{},
                                 s.size);
}

struct OverlapCase {
    const char* name;
    BoxPose a, b;
    bool overlap;
};

class BoxOverlapTable : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(BoxOverlapTable, AgreesBothWays) {
    const OverlapCase& c = GetParam();
    OrientedBox a = Make(c.a), b = Make(c.b);
    EXPECT_EQ(Overlaps(a, b), c.overlap);
    EXPECT_EQ(Overlaps(b, a), c.overlap);
    if (c.overlap) {  // the broad phase must never reject a true overlap
        EXPECT_TRUE(BoundsOf(a).Overlaps(BoundsOf(b)));
    }
}

// Unit boxes unless noted. A 45-degree turn about y makes a unit box reach 0.707 along x.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlapTable,
    ::testing::Values(
        OverlapCase{"same_place", Box(), Box(), true},
        OverlapCase{"apart_on_x", Box(), Box({1.01f, 0, 0}), false},
        OverlapCase{"faces_touch", Box(), Box({1.0f, 0, 0}), true},
        OverlapCase{"apart_on_y", Box(), Box({0, -1.2f, 0}), false},
        OverlapCase{"turned_corner_reaches", Box(), Box({1.2f, 0, 0}, {0, 45, 0}), true},
        OverlapCase{"turned_corner_short", Box(), Box({1.25f, 0, 0}, {0, 45, 0}), false},
        // A long thin bar along the x/-z diagonal: its bounds cover the square, the bar does not.
        OverlapCase{"diagonal_bar_misses_corner", Box({}, {0, 45, 0}, {1, 1, 1}, {10, 1, 0.2f}),
                    Box({3, 0, 3}), false},
        OverlapCase{"diagonal_bar_hits_on_line", Box({}, {0, 45, 0}, {1, 1, 1}, {10, 1, 0.2f}),
                    Box({3, 0, -3}), true},
        OverlapCase{"scaled_reaches", Box({}, {}, {4, 1, 1}), Box({2.4f, 0, 0}), true},
        OverlapCase{"scaled_short", Box({}, {}, {4, 1, 1}), Box({2.6f, 0, 0}), false},
        OverlapCase{"negative_scale_same_extent", Box({}, {}, {-4, 1, 1}), Box({2.4f, 0, 0}), true},
        // Turned a quarter about y, the long side runs along z.
        OverlapCase{"scaled_turned_reaches_on_z", Box({}, {0, 90, 0}, {4, 1, 1}), Box({0, 0, 2.4f}),
                    true},
        OverlapCase{"scaled_turned_short_on_x", Box({}, {0, 90, 0}, {4, 1, 1}), Box({2.4f, 0, 0}),
                    false},
        OverlapCase{"thin_plate_inside_big_box", Box({}, {}, {1, 1, 1}, {10, 10, 10}),
                    Box({1, 1, 1}, {30, 20, 10}, {1, 1, 1}, {1, 0.01f, 1}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Independent reference: two convex boxes meet iff a corner of one lies in the other or an
// edge of one passes through the other.
bool Contains(const OrientedBox& box, Vector3 p) {
    Vector3 d = p - box.center;
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vector3::Dot(d, box.axis[i])) > h[i])
            return false;
    return true;
}
void Corners(const OrientedBox& b, Vector3 out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = b.center + b.axis[0] * (i & 1 ? b.halfExtents.x : -b.halfExtents.x) +
                 b.axis[1] * (i & 2 ? b.halfExtents.y : -b.halfExtents.y) +
                 b.axis[2] * (i & 4 ? b.halfExtents.z : -b.halfExtents.z);
}
bool EdgePierces(const OrientedBox& from, const OrientedBox& into) {
    Vector3 c[8];
    Corners(from, c);
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit)
                continue;
            Vector3 d = c[i | bit] - c[i];
            float len = d.magnitude(), t = 0;
            if (RayHitsBox(c[i], d / len, len, into, t))
                return true;
        }
    return false;
}
bool ReferenceOverlap(const OrientedBox& a, const OrientedBox& b) {
    Vector3 ca[8], cb[8];
    Corners(a, ca);
    Corners(b, cb);
    for (int i = 0; i < 8; ++i)
        if (Contains(b, ca[i]) || Contains(a, cb[i]))
            return true;
    return EdgePierces(a, b) || EdgePierces(b, a);
}

TEST(BoxOverlap, MatchesCornerAndEdgeReferenceOnRandomPairs) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f), ang(0.0f, 360.0f), len(0.1f, 3.0f);
    int overlapping = 0, separated = 0;
    for (int n = 0; n < 4000; ++n) {
        BoxPose sa{{pos(rng), pos(rng), pos(rng)},
                   {ang(rng), ang(rng), ang(rng)},
                   {1, 1, 1},
                   {len(rng), len(rng), len(rng)}};
        BoxPose sb{{pos(rng), pos(rng), pos(rng)},
                   {ang(rng), ang(rng), ang(rng)},
                   {1, 1, 1},
                   {len(rng), len(rng), len(rng)}};
        OrientedBox a = Make(sa), b = Make(sb);
        bool expected = ReferenceOverlap(a, b);
        ASSERT_EQ(Overlaps(a, b), expected) << "pair " << n;
        (expected ? overlapping : separated)++;
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(separated, 500);
}

// The short test for axis-aligned boxes must give the general test's answer bit for bit, also
// where the two disagree with plain interval overlap: faces that touch, or miss by a few float
// steps, within the general test's slack, far out on the road where positions round coarsely.
TEST(AlignedBoxOverlap, GivesTheGeneralAnswerAtEveryBorder) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> extent(0.05f, 6.0f), place(-3e4f, 3e4f), unit(-1, 1);
    std::uniform_int_distribution<int> steps(-40, 40), axis(0, 2);
    int overlapping = 0, separated = 0, notIntervals = 0;
    for (int n = 0; n < 200000; ++n) {
        const Vector3 c{place(rng), unit(rng) * 3, place(rng)};
        const Vector3 sa{extent(rng), extent(rng), extent(rng)};
        const Vector3 sb{extent(rng), extent(rng), extent(rng)};
        // Put b just where its faces meet a's on one axis (a few float steps in or out, or
        // within the slack of 1e-6 relative), anywhere inside the touching range on the others.
        const float gap[3] = {(sa.x + sb.x) * 0.5f, (sa.y + sb.y) * 0.5f, (sa.z + sb.z) * 0.5f};
        const int k = axis(rng);
        float offset[3];
        for (int i = 0; i < 3; ++i)
            offset[i] = unit(rng) * gap[i];
        float border = gap[k] * (1.0f + static_cast<float>(steps(rng)) * 1e-7f);
        for (int s = steps(rng); s != 0; s += s > 0 ? -1 : 1)
            border = std::nextafter(border, s > 0 ? 1e9f : -1e9f);
        offset[k] = (n % 2 ? 1.0f : -1.0f) * border;
        const OrientedBox a = OrientedBox::FromPose(c, Quaternion::identity(), {1, 1, 1}, {}, sa);
        const OrientedBox b = OrientedBox::FromPose(c + Vector3{offset[0], offset[1], offset[2]},
                                                    Quaternion::identity(), {1, 1, 1}, {}, sb);
        ASSERT_TRUE(IsAxisAligned(a) && IsAxisAligned(b));
        const bool general = Overlaps(a, b);
        ASSERT_EQ(OverlapsAligned(a, AlignedTermsOf(a), b, AlignedTermsOf(b)), general)
            << "pair " << n;
        ASSERT_EQ(OverlapsAligned(b, AlignedTermsOf(b), a, AlignedTermsOf(a)), Overlaps(b, a))
            << "pair " << n;
        (general ? overlapping : separated)++;
        if (general != BoundsOf(a).Overlaps(BoundsOf(b)))
            ++notIntervals;
    }
    EXPECT_GT(overlapping, 40000);
    EXPECT_GT(separated, 40000);
    EXPECT_GT(notIntervals, 1000);  // the slack decided these: plain bounds would not do
}

TEST(AlignedBoxOverlap, OffsetsThatAreNotFiniteGetTheGeneralAnswer) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const OrientedBox a =
        OrientedBox::FromPose({}, Quaternion::identity(), {1, 1, 1}, {}, {1, 1, 1});
    for (Vector3 at : {Vector3{inf, 0, 0}, Vector3{0, -inf, 0}, Vector3{0, 0, nan},
                       Vector3{0.2f, nan, 0.1f}, Vector3{3e38f, 0, 0}}) {
        OrientedBox b = a;
        b.center = at;
        OrientedBox far = a;
        far.center = -at;
        EXPECT_EQ(OverlapsAligned(b, AlignedTermsOf(b), far, AlignedTermsOf(far)),
                  Overlaps(b, far));
        EXPECT_EQ(OverlapsAligned(a, AlignedTermsOf(a), b, AlignedTermsOf(b)), Overlaps(a, b));
    }
}

TEST(AlignedBoxOverlap, OnlyBoxesOnTheWorldAxesQualify) {
    const auto box = [](Quaternion q) {
        return OrientedBox::FromPose({1, 2, 3}, q, {2, -1, 1}, {0.5f, 0, 0}, {1, 2, 3});
    };
    EXPECT_TRUE(IsAxisAligned(box(Quaternion::identity())));
    EXPECT_FALSE(IsAxisAligned(box(Quaternion::Euler(0, 90, 0))));  // rounds off the axes
    EXPECT_FALSE(IsAxisAligned(box(Quaternion::Euler(0, 0.01f, 0))));
    OrientedBox inverted = box(Quaternion::identity());
    inverted.halfExtents.y = -1;
    EXPECT_FALSE(IsAxisAligned(inverted));
}

// A box from a pose without a turn is built without the rotations, and must have the same bits
// as the box the rotation gives, zeros' signs included, whatever the placement.
TEST(BoxFromPose, UnturnedBoxesHaveTheBitsOfTheRotatedForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 3e4f, -1e-30f, 1e-42f, 3e38f, inf, -inf};
    const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    const auto any = [&] {
        return Vector3{values[pick(rng)], values[pick(rng)], values[pick(rng)]};
    };
    for (Quaternion q : {Quaternion::identity(), Quaternion{-0.0f, 0, 0, 1},
                         Quaternion{0, 0, -0.0f, 1}, Quaternion::Euler(0, 90, 0)}) {
        for (int n = 0; n < 20000; ++n) {
            const Vector3 position = any(), scale = any(), center = any(), size = any();
            const OrientedBox box = OrientedBox::FromPose(position, q, scale, center, size);
            const Vector3 offset = q * Vector3::Scale(scale, center);
            const Vector3 expected = position + offset;
            if (std::isnan(expected.x) || std::isnan(expected.y) || std::isnan(expected.z)) {
                // Undefined stays undefined, in the same places.
                EXPECT_EQ(std::isnan(box.center.x), std::isnan(expected.x));
                EXPECT_EQ(std::isnan(box.center.z), std::isnan(expected.z));
            } else {
                ASSERT_TRUE(same(box.center, expected)) << "case " << n;
            }
            ASSERT_TRUE(same(box.axis[0], q * Vector3::right()));
            ASSERT_TRUE(same(box.axis[1], q * Vector3::up()));
            ASSERT_TRUE(same(box.axis[2], q * Vector3::forward()));
        }
    }
}

// A box placed again from its kept shape is the box built from the pose, bit for bit, with
// or without a turn, whatever the placement (zeros' signs and values out of range included).
TEST(BoxShape, PlacedAgainHasTheBitsOfTheBoxFromThePose) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 3e4f, -1e-30f, 1e-42f, 3e38f, inf, -inf};
    const auto same = [](const auto& a, const auto& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    std::uniform_real_distribution<float> real(-50, 50);
    const auto any = [&] {
        const auto one = [&] { return rng() % 3 ? values[pick(rng)] : real(rng); };
        return Vector3{one(), one(), one()};
    };
    for (Quaternion q :
         {Quaternion::identity(), Quaternion{-0.0f, 0, 0, 1}, Quaternion{0, 0, -0.0f, 1},
          Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 180, 0), Quaternion::Euler(10, 33, 5),
          Quaternion{0.1f, 0.2f, 0.3f, 0.9f}}) {
        for (int n = 0; n < 20000; ++n) {
            const Vector3 position = any(), scale = any(), center = any(), size = any();
            const OrientedBox built = OrientedBox::FromPose(position, q, scale, center, size);
            const OrientedBox placed = BoxShape::Of(q, scale, center, size).At(position);
            ASSERT_TRUE(same(placed.center, built.center)) << "case " << n;
            ASSERT_TRUE(same(placed.halfExtents, built.halfExtents)) << "case " << n;
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(same(placed.axis[i], built.axis[i])) << "case " << n << " axis " << i;
        }
    }
}

// An origin the inside test finds inside a box is one from which the ray test hits nothing of
// it, in any direction, and one it finds outside is one from which some ray does: origins on,
// just inside and just outside the faces, turned boxes, and values out of range.
TEST(BoxStartsInside, AgreesWithTheRayTestFromEveryOrigin) {
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(-1, 1);
    const Vector3 dirs[] = {
        {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, Vector3(1, 2, 3).normalized()};
    int inside = 0;
    for (int n = 0; n < 20000; ++n) {
        const Vector3 euler = n % 2 ? Vector3(0, 90.0f * static_cast<float>(n % 5), 0)
                                    : Vector3(unit(rng) * 180, unit(rng) * 180, 0);
        const OrientedBox box =
            OrientedBox::FromPose({unit(rng) * 5, 0, unit(rng) * 50}, Quaternion::Euler(euler),
                                  {1, 1, 1}, {}, {2, 1.5f, 4.5f});
        // On a face, a hair either side of it, or anywhere around.
        const float along[] = {1.0f, 1.0f - 1e-6f, 1.0f + 1e-6f, unit(rng) * 1.5f};
        Vector3 local{unit(rng), unit(rng), unit(rng)};
        const int axis = n % 3;
        (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = along[(n / 3) % 4];
        Vector3 origin = box.center + box.axis[0] * (local.x * box.halfExtents.x) +
                         box.axis[1] * (local.y * box.halfExtents.y) +
                         box.axis[2] * (local.z * box.halfExtents.z);
        if (n % 997 == 0)
            origin.x = n % 2 ? inf : std::nanf("");
        const bool in = StartsInside(origin, box);
        inside += in;
        bool anyHit = false;
        for (const Vector3 dir : dirs) {
            float d = 0;
            const bool hit = RayHitsBox(origin, dir, 100, box, d);
            anyHit = anyHit || hit;
            if (in) {
                ASSERT_FALSE(hit) << "case " << n;
            }
        }
        // From outside, the ray towards the centre (or some other) meets the box.
        float d = 0;
        if (!in && std::isfinite(origin.x)) {
            EXPECT_TRUE(anyHit ||
                        RayHitsBox(origin, (box.center - origin).normalized(), 100, box, d))
                << "case " << n;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_LT(inside, 18000);
}

struct RayCase {
    const char* name;
    BoxPose box;
    Vector3 origin, dir;
    float maxDistance;
    bool hit;
    float distance;
};

class RayBoxTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayBoxTable, HitsAtEntry) {
    const RayCase& c = GetParam();
    float d = -1;
    ASSERT_EQ(RayHitsBox(c.origin, c.dir.normalized(), c.maxDistance, Make(c.box), d), c.hit);
    if (c.hit) {
        EXPECT_NEAR(d, c.distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTable,
    ::testing::Values(
        RayCase{"straight_ahead", Box({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 10, true, 4.5f},
        RayCase{"beyond_reach", Box({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 4.4f, false, 0},
        RayCase{"just_in_reach", Box({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 4.5f, true, 4.5f},
        RayCase{"behind_the_origin", Box({0, 0, -5}), {0, 0, 0}, {0, 0, 1}, 10, false, 0},
        RayCase{
            "starts_inside", Box({}, {}, {1, 1, 1}, {2, 2, 2}), {0, 0, 0}, {0, 0, 1}, 10, false, 0},
        RayCase{"parallel_outside_slab", Box({2, 0, 5}), {0, 0, 0}, {0, 0, 1}, 10, false, 0},
        RayCase{
            "slanted", Box({0, 0, 5}), {0, 0, 0}, {0.1f, 0, 1}, 10, true, 4.5f * std::sqrt(1.01f)},
        // Turned 45 degrees about y, the box's near corner points at the origin.
        RayCase{"turned_box_corner_first",
                Box({0, 0, 5}, {0, 45, 0}),
                {0, 0, 0},
                {0, 0, 1},
                10,
                true,
                5.0f - std::sqrt(0.5f)},
        RayCase{"scaled_box", Box({0, 0, 5}, {}, {1, 1, 4}), {0, 0, 0}, {0, 0, 1}, 10, true, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
