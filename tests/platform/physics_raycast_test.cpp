// Ray casts: nearest hit within reach, against a layer mask, with or without triggers.
#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kTrafficLayers = (1 << 2) | (1 << 10) | (1 << 13);

GameObject* OnLayer(GameObject* go, int layer) {
    go->layer(layer);
    return go;
}

TEST_F(PhysicsTest, RayHitsTheNearestColliderOnTheMaskedLayers) {
    OnLayer(MakeBox("Scenery", {0, 0, 3}), 0);
    GameObject* car = OnLayer(MakeBox("CarAhead", {0, 0, 6}), 10);
    OnLayer(MakeBox("FarCar", {0, 0, 9}), 13);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
    EXPECT_EQ(hit.gameObject(), car);
    EXPECT_EQ(hit.transform(), &car->transform());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Scenery");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 5.0f, kTrafficLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back(), 10.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, 1 << 4));
}

TEST_F(PhysicsTest, RayFromInsideACarSeesPastItself) {
    GameObject* self = OnLayer(MakeBox("Self", {0, 0, 0}, {2, 1, 4}), 10);
    OnLayer(MakeBox("Ahead", {0, 0, 7}, {2, 1, 4}), 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(self->transform().position(), Vector3::forward(), hit, 10.0f,
                                 kTrafficLayers));
    EXPECT_EQ(hit.gameObject()->name(), "Ahead");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriggersAreHitOnlyWhenAsked) {
    MakeBox("Volume", {0, 0, 2}, {1, 1, 1}, true);
    MakeBox("Wall", {0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f,
                                 Physics::DefaultRaycastLayers, true));
    EXPECT_EQ(hit.gameObject()->name(), "Volume");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f,
                                 Physics::DefaultRaycastLayers, false));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(PhysicsTest, RaySeesCurrentPlacementAndOnlyLiveColliders) {
    GameObject* car = MakeBox("Car", {0, 0, 50});
    Step();
    car->transform().position({0, 0, 4});  // moved by code after the last step
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));

    car->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));
    car->SetActive(true);
    car->GetComponent<BoxCollider>()->enabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));
}

TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    MakeBox("Box", {0, 0, 3});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit, 10.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, std::nanf("")));
}

}  // namespace
}  // namespace physics_test
