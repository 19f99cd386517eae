// Nothing stays stuck inside a volume: colliders that are deactivated, destroyed or disabled
// while overlapping report their exit, and handlers may do any of that mid-delivery.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// Deactivates every "AI" car that enters, as the hide trigger returns cars to the pool.
class HideOnEnter : public Component {
  public:
    void OnTriggerEnter(Collider& o) override {
        if (o.gameObject().CompareTag("AI"))
            o.gameObject().SetActive(false);
    }
};

// Switches its own collider off the moment something enters.
class DisableSelfOnEnter : public Component {
  public:
    void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->enabled(false); }
};

class PhysicsLifecycle : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        volume_ = MakeBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
        occupancy_ = volume_->AddComponent<Occupancy>();
        volumeLog_ = volume_->AddComponent<Recorder>();
    }
    GameObject* MakeCar(const std::string& name, Vector3 at) {
        GameObject* car = GameObject::Create(name);
        car->tag("AI");
        car->transform().position(at);
        car->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* body = GameObject::Create(name + "Body", &car->transform());
        body->tag("AI");
        AddBox(body);
        return car;
    }

    GameObject* volume_ = nullptr;
    Occupancy* occupancy_ = nullptr;
    Recorder* volumeLog_ = nullptr;
};

TEST_F(PhysicsLifecycle, DeactivatedCarLeavesTheVolumeAtOnce) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    auto* carLog = car->AddComponent<Recorder>();
    Step();
    ASSERT_EQ(occupancy_->inside.size(), 1u);

    car->SetActive(false);  // returned to the pool while inside
    EXPECT_TRUE(occupancy_->inside.empty());
    EXPECT_EQ(volumeLog_->Changes(), (Events{"TriggerEnter:CarBody", "TriggerExit:CarBody"}));
    EXPECT_EQ(carLog->Changes(), Events{"TriggerEnter:Volume"});  // inactive: told nothing
    Steps(2);
    EXPECT_EQ(volumeLog_->Changes().size(), 2u);

    car->SetActive(true);  // spawned again on the same spot
    Step();
    EXPECT_EQ(occupancy_->inside.size(), 1u);
    EXPECT_EQ(carLog->Changes(), (Events{"TriggerEnter:Volume", "TriggerEnter:Volume"}));
}

TEST_F(PhysicsLifecycle, CarRecycledWithinOneFrameIsCountedOnce) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    Step();
    car->SetActive(false);
    car->SetActive(true);
    Steps(2);
    EXPECT_EQ(occupancy_->inside.size(), 1u);
    EXPECT_EQ(volumeLog_->Changes(),
              (Events{"TriggerEnter:CarBody", "TriggerExit:CarBody", "TriggerEnter:CarBody"}));
}

TEST_F(PhysicsLifecycle, DestroyedCarLeavesTheVolumeByTheEndOfTheFrame) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    Step();
    ASSERT_EQ(occupancy_->inside.size(), 1u);
    Destroy(car);
    Step();
    EXPECT_TRUE(occupancy_->inside.empty());
    EXPECT_EQ(volumeLog_->Count("TriggerExit:CarBody"), 1);
    Steps(3);
    EXPECT_EQ(volumeLog_->Count("TriggerExit:CarBody"), 1);
    EXPECT_EQ(physics::PhysicsWorld::Get().colliderCount(), 1u);
}

TEST_F(PhysicsLifecycle, DestroyedVolumeLetsTheCarKnow) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    auto* carLog = car->AddComponent<Recorder>();
    Step();
    Destroy(volume_);
    Steps(2);
    EXPECT_EQ(carLog->Changes(), (Events{"TriggerEnter:Volume", "TriggerExit:Volume"}));
}

TEST_F(PhysicsLifecycle, DeactivatingTheParentTakesTheChildColliderOut) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    GameObject* row = GameObject::Create("Row");
    car->transform().SetParent(&row->transform());
    Step();
    row->SetActive(false);
    EXPECT_TRUE(occupancy_->inside.empty());
}

TEST_F(PhysicsLifecycle, DisabledColliderTellsBothSides) {
    GameObject* car = MakeCar("Car", {0, 0, 0});
    auto* carLog = car->AddComponent<Recorder>();
    Step();
    car->GetComponentInChildren<BoxCollider>()->enabled(false);
    // The car is still active, so it hears the exit as well as the volume.
    EXPECT_EQ(carLog->Changes(), (Events{"TriggerEnter:Volume", "TriggerExit:Volume"}));
    EXPECT_TRUE(occupancy_->inside.empty());
    Step();
    EXPECT_EQ(carLog->Changes().size(), 2u);

    car->GetComponentInChildren<BoxCollider>()->enabled(true);
    Step();
    EXPECT_EQ(occupancy_->inside.size(), 1u);
}

TEST_F(PhysicsLifecycle, HidingCarsDuringDeliveryLeavesEveryCountBalanced) {
    // A hide trigger and the counting volume cover the same cars: whichever hears of a car
    // first, the volume must end up empty and never hear an exit without its enter.
    GameObject* hide = MakeBox("Hide", {0, 0, 0}, {4, 4, 4}, true);
    hide->AddComponent<HideOnEnter>();
    std::vector<GameObject*> cars;
    for (int i = 0; i < 4; ++i)
        cars.push_back(MakeCar("Car" + std::to_string(i), {0, 0, -1.0f + i * 0.5f}));
    Steps(2);
    for (GameObject* car : cars)  // the hide trigger switched off each car's collider object
        EXPECT_FALSE(car->transform().GetChild(0)->gameObject().activeInHierarchy());
    EXPECT_TRUE(occupancy_->inside.empty());
    for (int i = 0; i < 4; ++i) {
        std::string name = "Car" + std::to_string(i) + "Body";
        EXPECT_EQ(volumeLog_->Count("TriggerEnter:" + name),
                  volumeLog_->Count("TriggerExit:" + name));
    }
}

TEST_F(PhysicsLifecycle, GateSwitchingItselfOffOnEnterTellsEveryReceiverEnterThenExit) {
    // The gate's first receiver switches the collider off; the receiver after it must still
    // hear the enter before the exit, and the car either both or neither.
    GameObject* gate = MakeBox("Gate", {0, 0, 20}, {4, 4, 4}, true);
    gate->AddComponent<DisableSelfOnEnter>();
    auto* gateLog = gate->AddComponent<Recorder>();
    GameObject* car = MakeCar("Car", {0, 0, 20});
    auto* carLog = car->AddComponent<Recorder>();
    Steps(2);
    EXPECT_EQ(gateLog->Changes(), (Events{"TriggerEnter:CarBody", "TriggerExit:CarBody"}));
    EXPECT_EQ(carLog->Count("TriggerEnter:Gate"), carLog->Count("TriggerExit:Gate"));
}

TEST_F(PhysicsLifecycle, ResetEmptiesTheWorld) {
    MakeCar("Car", {0, 0, 0});
    Step();
    EXPECT_GT(physics::PhysicsWorld::Get().colliderCount(), 0u);
    Engine::Reset();
    EXPECT_EQ(physics::PhysicsWorld::Get().colliderCount(), 0u);
    EXPECT_EQ(physics::PhysicsWorld::Get().bodyCount(), 0u);
    EXPECT_EQ(physics::PhysicsWorld::Get().pairCount(), 0u);

    // And the fresh world still works.
    clock_ = GameObject::Create("Clock")->AddComponent<StepCounter>();
    GameObject* a = MakeBox("A", {0, 0, 0}, {1, 1, 1}, true);
    auto* log = a->AddComponent<Recorder>();
    MakeBox("B", {0, 0, 0});
    Step();
    EXPECT_EQ(log->events, Events{"TriggerEnter:B"});
}

}  // namespace
}  // namespace physics_test
