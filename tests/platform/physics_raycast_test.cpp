// Ray casts: nearest hit within reach, against a layer mask, with or without triggers.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Boxes are laid out along z with MakeBox, put on layers through OnLayer, and probed with rays
// whose hit object and distance must match what the layout gives. The later tests change layers,
// shapes, parents or enabled flags between rays without a physics step, so an answer left over
// from an earlier ray would show up as a wrong object or distance. The mask built here takes
// layers 2, 10 and 13, which is why boxes a traffic ray must ignore are put on layer 0.
constexpr int kTrafficLayers = (1 << 2) | (1 << 10) | (1 << 13);

// Hands the object back so that a box can be made, given its layer and kept in one expression.
GameObject* OnLayer(GameObject* go, int layer) {
    go->layer(layer);
    return go;
}

// The boxes are 1 deep, so their near faces lie at z 2.5, 5.5 and 8.5. Distances are measured to
// the face, not the centre.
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

    // A reach of 5 ends before the car's face at 5.5, and the scenery at 2.5 is within reach but
    // off the mask.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 5.0f, kTrafficLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back(), 10.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, 1 << 4));
}

// The ray starts inside Self, which spans z -2 to 2 and is on the mask too. A box holding the
// origin gives no hit, so the answer is Ahead's near face at 7 - 2 = 5.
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

// The step sees the car at z 50, far beyond the reach of 10. Only a query that reads the present
// pose finds it at z 4.
TEST_F(PhysicsTest, RaySeesCurrentPlacementAndOnlyLiveColliders) {
    GameObject* car = MakeBox("Car", {0, 0, 50});
    Step();
    car->transform().position({0, 0, 4});  // moved by code after the last step
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));

    car->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));
    // Made active again first, so that the last miss can come only from the disabled collider.
    car->SetActive(true);
    car->GetComponent<BoxCollider>()->enabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));
}

// The box's near face at 2.5 is well within 10, so each miss is due to the ray itself. NaN
// compares false with everything, so a plain test for a negative reach would let it through.
TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    MakeBox("Box", {0, 0, 3});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit, 10.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, std::nanf("")));
}

TEST_F(PhysicsTest, RayFollowsAnObjectThatChangesLayer) {
    GameObject* car = OnLayer(MakeBox("Car", {0, 0, 5}), 10);
    GameObject* wall = OnLayer(MakeBox("Wall", {0, 0, 9}), 0);
    // The car's near face is at 4.5, so 4.6 just reaches it. This also puts a query before the
    // layer changes.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4.6f, kTrafficLayers));

    car->layer(0);  // out of the mask: no longer seen
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 20.0f, kTrafficLayers));
    wall->layer(2);  // into it: seen from then on
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f, kTrafficLayers));
    EXPECT_EQ(hit.gameObject(), wall);
    car->layer(13);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f, kTrafficLayers));
    EXPECT_EQ(hit.gameObject(), car);
    // A layer outside 0..31 is on no mask, even the one of every layer.
    car->layer(40);
    // Shifting 1 by 40 or by -1 is undefined for a 32-bit int, so a layer's range has to be
    // checked before it is turned into a mask bit.
    wall->layer(-1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 20.0f));
}

TEST_F(PhysicsTest, RaysOfSeveralMasksEachSeeTheirOwnLayers) {
    // More masks than the world keeps lists for, asked in turn, while the cars change layers.
    std::vector<GameObject*> cars;  // nearest first
    for (int i = 0; i < 8; ++i)
        cars.push_back(MakeBox("Car" + std::to_string(i), {0, 0, 3.0f + i}));
    for (int round = 0; round < 3; ++round) {
        // Each round gives the eight cars the layers 0 to 7, one each, so some car is on layer 7
        // and every mask below has a hit. In round 1, car 0 is on layer 3 and car 5 on layer 0.
        for (int i = 0; i < 8; ++i)
            cars[static_cast<std::size_t>(i)]->layer((i + 3 * round) % 8);
        for (int first = 0; first < 8; ++first) {
            // For first = 3, (1 << 3) - 1 is 7, and its complement clears bits 0 to 2. For first =
            // 0 it is ~0, all layers.
            const int mask = ~((1 << first) - 1);  // layers first..31
            GameObject* nearest = nullptr;
            for (GameObject* car : cars)
                if (!nearest && car->layer() >= first)
                    nearest = car;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f, mask));
            EXPECT_EQ(hit.gameObject(), nearest) << "round " << round << ", layers " << first;
        }
    }
}

TEST_F(PhysicsTest, RaySeesTheNearestLeftWhileCollidersComeAndGo) {
    // Cars on the ray's layers, with scenery between them in the world's table, leave one by
    // one from the middle of the table and come back; the ray always finds the nearest left.
    std::vector<GameObject*> cars;
    for (int i = 0; i < 6; ++i) {
        // Scenery is made before each car, so the two alternate in the table. At x 5 and on layer
        // 0 it is out of the ray's way twice over.
        OnLayer(MakeBox("Scenery" + std::to_string(i), {5, 0, 2.0f + 2 * i}), 0);
        cars.push_back(
            OnLayer(MakeBox("Car" + std::to_string(i), {0, 0, 3.0f + 2 * i}), i % 2 ? 10 : 2));
    }
    // Asked once with everything in place, so that the removals below act on a world already
    // queried.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 40.0f, kTrafficLayers));
    auto nearestOn = [&](const std::vector<bool>& on) -> GameObject* {
        for (std::size_t i = 0; i < cars.size(); ++i)
            if (on[i])
                return cars[i];
        return nullptr;
    };
    std::vector<bool> on(cars.size(), true);
    // With cars numbered from the nearest, the expected hits are car 0, 1, 1, 3, 3 and then none.
    // The order covers both losing the current nearest and losing one behind it.
    for (std::size_t leaving : {2u, 0u, 4u, 1u, 5u, 3u}) {
        cars[leaving]->GetComponent<BoxCollider>()->enabled(false);
        on[leaving] = false;
        RaycastHit hit;
        const bool found =
            Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 40.0f, kTrafficLayers);
        // On a miss the record may still hold anything, so it is read only when the ray found
        // something.
        EXPECT_EQ(found ? hit.gameObject() : nullptr, nearestOn(on)) << "after " << leaving;
    }
    for (std::size_t back : {3u, 0u}) {
        cars[back]->GetComponent<BoxCollider>()->enabled(true);
        on[back] = true;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 40.0f, kTrafficLayers));
        EXPECT_EQ(hit.gameObject(), nearestOn(on)) << "back " << back;
    }
}

// First and Second share one place, so both are hit at 4.5 and only table order can decide. The
// pairs put the lower layer first, second and on neither side, to show that layer numbers play no
// part.
TEST_F(PhysicsTest, OfTwoHitsAtOneDistanceTheFirstInTheWorldsTableWins) {
    struct Case {
        int firstLayer, secondLayer;
    };
    for (const Case& c : {Case{10, 2}, Case{2, 10}, Case{13, 13}, Case{2, 13}, Case{13, 10}}) {
        Engine::Reset();
        // Takes the first place in the table. Disabling it later moves Second from the end to the
        // front: Gone, First, Second becomes Second, First.
        GameObject* gone = OnLayer(MakeBox("Gone", {9, 0, 0}), 0);
        GameObject* first = OnLayer(MakeBox("First", {0, 0, 5}), c.firstLayer);
        GameObject* second = OnLayer(MakeBox("Second", {0, 0, 5}), c.secondLayer);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
        EXPECT_EQ(hit.gameObject(), first) << c.firstLayer << "/" << c.secondLayer;
        // A removal hands its place in the table to the last collider, which is then first.
        gone->GetComponent<BoxCollider>()->enabled(false);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
        EXPECT_EQ(hit.gameObject(), second) << c.firstLayer << "/" << c.secondLayer;
        // Off the ray's layers, the one left is the hit, whatever its place.
        second->layer(0);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
        EXPECT_EQ(hit.gameObject(), first) << c.firstLayer << "/" << c.secondLayer;
    }
}

// The old boxes start at z 2.5, nearer than the new car's face at 7.5, so anything kept across the
// reset would win.
TEST_F(PhysicsTest, RaysAfterAResetSeeOnlyTheNewWorld) {
    for (int i = 0; i < 5; ++i)
        OnLayer(MakeBox("Old" + std::to_string(i), {0, 0, 3.0f + i}), 10);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 20.0f, kTrafficLayers));
    Engine::Reset();
    OnLayer(MakeBox("Scenery", {0, 0, 3}), 0);
    GameObject* car = OnLayer(MakeBox("New", {0, 0, 8}), 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f, kTrafficLayers));
    EXPECT_EQ(hit.gameObject(), car);
}

// A box collider that reports a shape of its own: half its size, moved up by one.
class OffsetBox : public BoxCollider {
  public:
    // With a size of 2, 2, 2 and a centre at zero this gives a 1, 1, 1 box centred at 0, 1, 0. The
    // fields themselves stay unchanged.
    bool LocalBox(Vector3& c, Vector3& s) const override {
        c = center + Vector3(0, 1, 0);
        s = size * 0.5f;
        return true;
    }
};

TEST_F(PhysicsTest, RaySeesAShapeOrTurnChangedSinceTheLastRay) {
    // A box 1 deep at z 9: a ray of 5.4 stops well short of it. Each change stretches it so
    // its near face comes to z 5, with no physics step between the rays.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below must not capture anything.
        void (*change)(GameObject&);
    };
    const Case cases[] = {
        {"deeper",
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->size = {1, 1, 8};
         }},
        {"centre moved",
         [](GameObject& go) {
             go.GetComponent<BoxCollider>()->center = {0, 0, -3.5f};
         }},
        {"scaled",
         [](GameObject& go) {
             go.transform().localScale({1, 1, 8});
         }},
        {"turned",
         [](GameObject& go) {
             // Eight wide along x becomes eight deep along z after the quarter turn: 9 - 4 = 5.
             go.GetComponent<BoxCollider>()->size = {8, 1, 1};
             go.transform().localRotation(Quaternion::AngleAxis(90, Vector3::up()));
         }},
        {"put under a parent",
         [](GameObject& go) {
             GameObject* parent = GameObject::Create("Parent");
             parent->transform().position({0, 0, -1});
             parent->transform().localScale({1, 1, 8});
             // The box has to keep its own local scale of 1 here, so that the parent's 8 makes it
             // 8 deep. Its centre then lies at -1 + 8 * 1.25 = 9, and its near face at 5.
             go.transform().SetParent(&parent->transform(), false);
             go.transform().localPosition({0, 0, 1.25f});
         }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject* box = OnLayer(MakeBox("Box", {0, 0, 9}), 10);
        // Besides checking the start, this ray makes the world read the old shape before it
        // changes.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 5.4f, kTrafficLayers))
            << c.what;
        c.change(*box);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 5.4f, kTrafficLayers))
            << c.what;
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f) << c.what;
    }
}

// The reported box spans y 0.5 to 1.5, so a ray at y 0 passes beneath it, though the plain size of
// 2 would have been hit.
TEST_F(PhysicsTest, RayUsesTheShapeADerivedColliderReports) {
    GameObject* go = OnLayer(GameObject::Create("Raised"), 10);
    go->transform().position({0, 0, 6});
    go->AddComponent<OffsetBox>()->size = {2, 2, 2};  // reported: 1 deep, centred at y 1
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, 10.0f, kTrafficLayers));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
