// The sim's check on what the player sees: pairs of traffic bodies reaching into each other by
// more than the touching depth, wherever they stand along the road and in whatever order the
// pool holds them.
#include <cctype>
#include <string>
#include <vector>

#include "TrafficFixture.h"
#include "race/sim/Overlaps.h"

namespace traffic_test {
namespace {

struct Placed {
    float x, z;  // body centre on the road, ahead of the player
};

struct Layout {
    const char* what;
    std::vector<Placed> cars;  // in the order they are taken from the pool
    int pairs;
};

class OverlapCount : public TrafficScene, public ::testing::WithParamInterface<Layout> {};

TEST_P(OverlapCount, CountsThePairsReachingIntoEachOther) {
    Build(Map::Type::No);
    const Layout& layout = GetParam();
    for (const Placed& p : layout.cars) {
        CarAI* car = Spawn(Way::Three, 0, 0);
        ASSERT_NE(car, nullptr);
        auto* box = car->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        box->center = {0, 0.7f, 0};
        box->size = {kCarWidth, 1.4f, kCarLength};
        car->transform().position({p.x, 0, 400 + p.z});
    }
    EXPECT_EQ(race::sim::CountOverlaps(), layout.pairs);
}

// Every body is kCarWidth wide and kCarLength long.
constexpr float kLong = kCarLength, kWide = kCarWidth;
INSTANTIATE_TEST_SUITE_P(
    Layouts, OverlapCount,
    ::testing::Values(Layout{"one behind the other with a gap", {{0, 0}, {0, kLong + 1}}, 0},
                      Layout{"one two units into the other", {{0, 0}, {0, kLong - 2}}, 1},
                      Layout{"bumpers touching within the depth", {{0, 0}, {0, kLong - 0.005f}}, 0},
                      Layout{"bumpers pressed past the depth", {{0, 0}, {0, kLong - 0.05f}}, 1},
                      Layout{"side by side in the next lane", {{0, 0}, {kWide + 0.1f, 0.5f}}, 0},
                      Layout{"side by side, wings pressed", {{0, 0}, {kWide - 0.3f, 0.5f}}, 1},
                      Layout{"three in a heap", {{0, 0}, {0.2f, 1}, {-0.2f, 2}}, 3},
                      Layout{"a pile-up reached past a car in another lane",
                             {{0, 0}, {6, 1}, {0.3f, 2}, {6, 30}},
                             1},
                      Layout{"the same pile-up held by the pool from the front",
                             {{6, 30}, {0.3f, 2}, {6, 1}, {0, 0}},
                             1},
                      Layout{"two heaps far apart, one car alone",
                             {{0, 100}, {0, -50}, {3, 0}, {0, 101}, {0, -49}, {0.1f, -48}},
                             4}),
    [](const ::testing::TestParamInfo<Layout>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace traffic_test
