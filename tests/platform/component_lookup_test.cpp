// Component lookups by type: the first component that is a T (or derives from it), whatever
// mix of types the object holds and in whatever order lookups for other types ran before.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

using namespace engine;

struct Vehicle : Component {};
struct Car : Vehicle {};
struct Truck : Vehicle {};
struct SportsCar final : Car {};
template <int N>
struct Filler : Component {};

class ComponentLookupTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(ComponentLookupTest, FindsTheFirstComponentOfTheTypeOrDerivedFromIt) {
    GameObject* go = GameObject::Create("Mixed");
    go->AddComponent<Filler<0>>();
    Truck* truck = go->AddComponent<Truck>();
    SportsCar* sports = go->AddComponent<SportsCar>();
    Car* car = go->AddComponent<Car>();
    // Asked again and again, with many other types looked up in between, the answers stay.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(go->GetComponent<Vehicle>(), truck);
        EXPECT_EQ(go->GetComponent<Car>(), sports);
        EXPECT_EQ(go->GetComponent<Truck>(), truck);
        EXPECT_EQ(go->GetComponent<SportsCar>(), sports);
        EXPECT_EQ(go->GetComponent<Transform>(), &go->transform());
        EXPECT_EQ(go->GetComponents<Car>(), (std::vector<Car*>{sports, car}));
        EXPECT_EQ(go->GetComponent<Filler<1>>(), nullptr);
        // More distinct component types than the lookup remembers at once.
        GameObject* other = GameObject::Create("Other" + std::to_string(round));
        other->AddComponent<Filler<1>>();
        other->AddComponent<Filler<2>>();
        other->AddComponent<Filler<3>>();
        other->AddComponent<Filler<4>>();
        other->AddComponent<Filler<5>>();
        other->AddComponent<Filler<6>>();
        other->AddComponent<Filler<7>>();
        other->AddComponent<Filler<8>>();
        Car* late = other->AddComponent<Car>();
        EXPECT_EQ(other->GetComponent<Vehicle>(), late);
        EXPECT_EQ(other->GetComponent<Car>(), late);
        EXPECT_EQ(other->GetComponent<Truck>(), nullptr);
        EXPECT_EQ(other->GetComponent<Filler<8>>(), other->components()[8].get());
    }
    GameObject* child = GameObject::Create("Child", &go->transform());
    Truck* inChild = child->AddComponent<Truck>();
    EXPECT_EQ(child->GetComponentInParent<Car>(), sports);
    EXPECT_EQ(go->GetComponentsInChildren<Truck>(), (std::vector<Truck*>{truck, inChild}));
}

}  // namespace
