// The road ring: segments jump ahead as the player crosses their markers, and the two farthest
// segments are hidden.

#include "TrafficFixture.h"
#include "content/RoadLayout.h"
#include "traffic/RoadSetting.h"

namespace traffic_test {
namespace {

// Checks, crossing by crossing, which road segment jumps, how far it goes and which ones are
// hidden afterwards. The first two tests run the built scene, so the jumps come from the player's
// own driving; the parameterised one lays out bare rings of several sizes and calls SetNextRoad
// itself. Throughout, currentRoad names the segment that will jump next, so it has to be
// remembered before a jump to know which segment to look at after it.
TEST_F(TrafficScene, CrossingMarkersMovesEachSegmentOneRingAheadAndHidesTheTwoFarthest) {
    Build(Map::Type::One);
    RoadSetting& ring = *road.roadSetting;
    ASSERT_EQ(ring.roads.size(), 6u);
    EXPECT_FLOAT_EQ(ring.distance, 600.0f) << "six segments of 100";
    player->speed = 40.0f;
    std::vector<float> z;
    for (engine::GameObject* s : ring.roads)
        z.push_back(s->transform().localPosition().z);
    int crossings = 0;
    int last = ring.currentRoad;
    for (int step = 0; step < 2500; ++step) {  // 50 s, 2000 units: more than three laps
        Step(1);
        if (ring.currentRoad == last)
            continue;
        const int moved = last;
        // At 0.8 units a step, no step can cross two markers, so the old index names the one
        // segment that jumped. Its predecessor jumped a crossing earlier; for segment 0 that wraps
        // round to 5.
        const int before = moved == 0 ? 5 : moved - 1;
        ++crossings;
        z[static_cast<size_t>(moved)] += 600.0f;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* s = ring.roads[static_cast<size_t>(i)];
            EXPECT_FLOAT_EQ(s->transform().localPosition().z, z[static_cast<size_t>(i)]);
            EXPECT_EQ(s->activeSelf(), i != moved && i != before) << "segment " << i;
        }
        EXPECT_EQ(ring.currentRoad, (moved + 1) % 6);
        last = ring.currentRoad;
    }
    EXPECT_GE(crossings, 19);
}

TEST_F(TrafficScene, TheActiveRoadCoversTheCarAndTheSpawnRowAtEveryStep) {
    Build(Map::Type::One);
    player->speed = 45.0f;
    for (int step = 0; step < 2000; ++step) {
        Step(1);
        const float carZ = PlayerPosition().z;
        for (const float z : {carZ - 40.0f, carZ, carZ + 100.0f, carZ + 140.0f}) {
            bool covered = false;
            for (engine::GameObject* s : road.roadSetting->roads) {
                const float start = s->transform().position().z;
                // Both ends count, so a point exactly on a join is covered by either neighbour.
                covered = covered || (s->activeSelf() && start <= z && z <= start + 100.0f);
            }
            ASSERT_TRUE(covered) << "z " << z << " at step " << step;
        }
    }
}

struct RingCase {
    int segments;
    bool hides;
};

class Ring : public ::testing::TestWithParam<RingCase> {
  protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_P(Ring, ShortRingsNeverHideASegment) {
    const RingCase c = GetParam();
    engine::GameObject* root = engine::GameObject::Create("Road");
    auto* ring = root->AddComponent<RoadSetting>();
    // One jump is a whole lap: with five segments, the one at 0 lands at 500, right behind the one
    // at 400.
    ring->distance = 100.0f * static_cast<float>(c.segments);
    for (int i = 0; i < c.segments; ++i) {
        engine::GameObject* s = engine::GameObject::Create("Segment", &root->transform());
        s->transform().localPosition({0, 0, 100.0f * static_cast<float>(i)});
        ring->roads.push_back(s);
    }
    // Three laps, so the hidden pair also passes the wrap from the last index to the first.
    for (int call = 0; call < 3 * c.segments; ++call) {
        const int moved = ring->currentRoad;
        const float z = ring->roads[static_cast<size_t>(moved)]->transform().localPosition().z;
        ring->SetNextRoad();
        EXPECT_FLOAT_EQ(ring->roads[static_cast<size_t>(moved)]->transform().localPosition().z,
                        z + ring->distance);
        int hidden = 0;
        for (engine::GameObject* s : ring->roads)
            hidden += s->activeSelf() ? 0 : 1;
        EXPECT_EQ(hidden, c.hides ? 2 : 0);
    }
    ring->b = true;
    // Measured from the position just read, so the laps already made don't matter: five segments
    // must give a drop of 500.
    const int moved = ring->currentRoad;
    const float z = ring->roads[static_cast<size_t>(moved)]->transform().localPosition().z;
    ring->SetNextRoad();
    EXPECT_FLOAT_EQ(ring->roads[static_cast<size_t>(moved)]->transform().localPosition().z,
                    z - ring->distance)
        << "b turns the jump toward -z";
}

// Sizes four and five sit on either side of the point where hiding begins.
INSTANTIATE_TEST_SUITE_P(Sizes, Ring,
                         ::testing::Values(RingCase{3, false}, RingCase{4, false},
                                           RingCase{5, true}, RingCase{7, true}));

}  // namespace
}  // namespace traffic_test
