// The layer collision matrix: colliders on two layers ignored for each other never pair, a pair
// that stops being allowed ends like one that stops overlapping, and rays do not care.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// Two overlapping boxes, A and B, each with a recorder: two triggers, or two solids with a
// moving body on A (a contact).
struct Scene {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Recorder* aLog = nullptr;
    Recorder* bLog = nullptr;
};

Scene MakePair(Vector3 at, int layerA, int layerB, bool triggers) {
    Scene s;
    s.a = MakeBox("A", at, {1, 1, 1}, triggers);
    s.b = MakeBox("B", at + Vector3{0, 0, 0.5f}, {1, 1, 1}, triggers);
    if (!triggers)
        s.a->AddComponent<Rigidbody>()->isKinematic(false);
    s.a->layer(layerA);
    s.b->layer(layerB);
    s.aLog = s.a->AddComponent<Recorder>();
    s.bLog = s.b->AddComponent<Recorder>();
    return s;
}

// Layers 3 and 4 ignore each other, layer 5 ignores itself; the calls naming a layer outside
// 0-31 change nothing.
void SetMatrix() {
    Physics::IgnoreLayerCollision(3, 4);
    Physics::IgnoreLayerCollision(5, 5);
    Physics::IgnoreLayerCollision(40, 4);
    Physics::IgnoreLayerCollision(-1, 3);
}

struct LayerCase {
    const char* name;
    int layerA, layerB;
    bool triggers;
    bool pairs;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, IgnoredLayersNeverPair) {
    const LayerCase& c = GetParam();
    SetMatrix();
    Scene s = MakePair({0, 0, 0}, c.layerA, c.layerB, c.triggers);
    const int steps = Steps(3);
    const std::string enter = c.triggers ? "TriggerEnter:" : "CollisionEnter:";
    const std::string stay = c.triggers ? "TriggerStay:" : "CollisionStay:";
    EXPECT_EQ(s.bLog->Count(enter + "A"), c.pairs ? 1 : 0);
    EXPECT_EQ(s.aLog->Count(enter + "B"), c.pairs ? 1 : 0);
    EXPECT_EQ(s.bLog->Count(stay + "A"), c.pairs ? steps - 1 : 0);
    if (!c.pairs) {
        EXPECT_TRUE(s.aLog->events.empty());
        EXPECT_TRUE(s.bLog->events.empty());
    }
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.layerA, c.layerB), !c.pairs);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.layerB, c.layerA), !c.pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerMatrix,
    ::testing::Values(LayerCase{"ignored_triggers", 3, 4, true, false},
                      LayerCase{"ignored_contact", 3, 4, false, false},
                      LayerCase{"ignored_the_other_way_round", 4, 3, true, false},
                      LayerCase{"ignored_with_itself", 5, 5, false, false},
                      LayerCase{"same_layer_allowed", 3, 3, true, true},
                      LayerCase{"other_layers_allowed", 3, 5, false, true},
                      LayerCase{"default_layer_allowed", 0, 4, true, true},
                      LayerCase{"layer_out_of_range_pairs", 40, 4, false, true},
                      LayerCase{"negative_layer_pairs", -1, 3, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    bool triggers;
    bool byLayer;  // B moves to a layer A ignores, rather than the matrix changing
};

class LayerEnd : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// Side by side: a pair on layers 3 and 6 that stops being allowed, and the same pair on the
// default layer whose B moves out of reach in the same step. Both sides of both pairs hear the
// same news; allowed again, the first pair enters again.
TEST_P(LayerEnd, APairThatStopsBeingAllowedExitsAsOneThatStopsOverlapping) {
    const EndCase& c = GetParam();
    if (c.byLayer)
        Physics::IgnoreLayerCollision(3, 7);
    Scene ruled = MakePair({0, 0, 0}, 3, 6, c.triggers);
    Scene moved = MakePair({100, 0, 0}, 0, 0, c.triggers);
    Steps(3);
    ASSERT_FALSE(ruled.bLog->events.empty());

    if (c.byLayer)
        ruled.b->layer(7);
    else
        Physics::IgnoreLayerCollision(3, 6);
    moved.b->transform().position({100, 0, 50});
    Steps(3);
    EXPECT_EQ(ruled.aLog->events, moved.aLog->events);
    EXPECT_EQ(ruled.bLog->events, moved.bLog->events);
    const std::string exit = c.triggers ? "TriggerExit:B" : "CollisionExit:B";
    EXPECT_EQ(ruled.aLog->events.back(), exit);
    EXPECT_EQ(ruled.aLog->Count(exit), 1);

    if (c.byLayer)
        ruled.b->layer(6);
    else
        Physics::IgnoreLayerCollision(3, 6, false);
    moved.b->transform().position({100, 0, 0.5f});
    Steps(2);
    EXPECT_EQ(ruled.aLog->events, moved.aLog->events);
    EXPECT_EQ(ruled.bLog->events, moved.bLog->events);
    EXPECT_EQ(ruled.aLog->Count(c.triggers ? "TriggerEnter:B" : "CollisionEnter:B"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerEnd,
                         ::testing::Values(EndCase{"matrix_triggers", true, false},
                                           EndCase{"matrix_contact", false, false},
                                           EndCase{"layer_triggers", true, true},
                                           EndCase{"layer_contact", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysHitCollidersOnIgnoredLayers) {
    SetMatrix();
    GameObject* near = MakeBox("Near", {0, 0, 3}, {1, 1, 1}, true);
    near->layer(3);
    GameObject* far = MakeBox("Far", {0, 0, 6});
    far->layer(4);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, (1 << 3) | (1 << 4)));
    EXPECT_EQ(hit.gameObject(), near);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, 1 << 4));
    EXPECT_EQ(hit.gameObject(), far);
}

TEST_F(PhysicsTest, AnEngineResetAllowsEveryPairAgain) {
    Physics::IgnoreLayerCollision(3, 4);  // before any collider joined the world
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    Engine::Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    Scene s = MakePair({0, 0, 0}, 3, 4, true);
    Engine::Get().Tick(Time::fixedDeltaTime());  // the fixture's step counter went with the reset
    EXPECT_EQ(s.bLog->Count("TriggerEnter:A"), 1);
}

}  // namespace
}  // namespace physics_test
