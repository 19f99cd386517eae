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

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

TEST_F(PhysicsTest, SceneLoadEmptiesKeptVolumesAndTellsKeptCars) {
    GameObject* keptVolume = nullptr;
    GameObject* keptCar = nullptr;
    Engine::Get().RegisterScene(0, "Road", [&] {
        MakeBox("SceneCar", {0, 0, 0})->tag("AI");
        MakeBox("SceneVolume", {0, 0, 20}, {4, 4, 4}, true);
    });
    Engine::Get().RegisterScene(1, "Menu", [] {});
    Engine::Get().LoadSceneNow("Road");  // takes the fixture's clock with it
    clock_ = GameObject::Create("Clock")->AddComponent<StepCounter>();
    DontDestroyOnLoad(&clock_->gameObject());
    keptVolume = MakeBox("KeptVolume", {0, 0, 0}, {4, 4, 4}, true);
    auto* occupancy = keptVolume->AddComponent<Occupancy>();
    DontDestroyOnLoad(keptVolume);
    keptCar = MakeBox("KeptCar", {0, 0, 20});
    auto* carLog = keptCar->AddComponent<Recorder>();
    DontDestroyOnLoad(keptCar);
    Step();
    ASSERT_EQ(occupancy->inside.size(), 1u);
    ASSERT_EQ(carLog->Changes(), Events{"TriggerEnter:SceneVolume"});

    Engine::Get().LoadSceneNow("Menu");
    EXPECT_TRUE(occupancy->inside.empty());
    EXPECT_EQ(carLog->Changes(), (Events{"TriggerEnter:SceneVolume", "TriggerExit:SceneVolume"}));
    EXPECT_EQ(physics::PhysicsWorld::Get().colliderCount(), 2u);
    Steps(2);
    EXPECT_EQ(physics::PhysicsWorld::Get().pairCount(), 0u);
}

// What a handler does to the world while a car enters: each must leave the volume's count
// balanced and nothing dangling (the sanitizer build runs these too).
enum class Action { HideOther, DestroyOther, DisableOtherCollider, HideSelf, DestroySelf };

class Meddler : public Component {
  public:
    Action action = Action::HideOther;
    void OnTriggerEnter(Collider& other) override {
        if (!other.gameObject().CompareTag("AI"))
            return;
        switch (action) {
            case Action::HideOther:
                other.gameObject().SetActive(false);
                break;
            case Action::DestroyOther:
                Destroy(&other.gameObject());
                break;
            case Action::DisableOtherCollider:
                other.enabled(false);
                break;
            case Action::HideSelf:
                gameObject().SetActive(false);
                break;
            case Action::DestroySelf:
                Destroy(&gameObject());
                break;
        }
    }
};

class HandlerActions : public PhysicsTest, public ::testing::WithParamInterface<Action> {};

TEST_P(HandlerActions, LeaveEveryCountBalanced) {
    GameObject* volume = MakeBox("Volume", {0, 0, 0}, {6, 4, 6}, true);
    auto* occupancy = volume->AddComponent<Occupancy>();
    auto* volumeLog = volume->AddComponent<Recorder>();
    GameObject* meddler = MakeBox("Meddler", {0, 0, 0}, {6, 4, 6}, true);
    meddler->AddComponent<Meddler>()->action = GetParam();
    std::vector<Ref<Recorder>> carLogs;  // the meddler may destroy some cars
    for (int i = 0; i < 3; ++i) {
        GameObject* car = MakeBox("Car" + std::to_string(i), {-2.0f + 2.0f * i, 0, 0});
        car->tag("AI");
        car->AddComponent<Rigidbody>();
        carLogs.push_back(car->AddComponent<Recorder>());
    }
    Steps(3);
    for (int i = 0; i < 3; ++i) {
        std::string name = "Car" + std::to_string(i);
        EXPECT_EQ(
            volumeLog->Count("TriggerEnter:" + name) - volumeLog->Count("TriggerExit:" + name),
            static_cast<int>(std::count(occupancy->inside.begin(), occupancy->inside.end(),
                                        GameObject::Find(name))))
            << name;
    }
    for (const Ref<Recorder>& log : carLogs) {
        if (!log)
            continue;
        for (const char* other : {"Volume", "Meddler"})
            EXPECT_LE(log->Count(std::string("TriggerExit:") + other),
                      log->Count(std::string("TriggerEnter:") + other));
    }
    Engine::Reset();  // tear down with whatever is left half-way
    EXPECT_EQ(physics::PhysicsWorld::Get().colliderCount(), 0u);
}

std::string ActionName(const ::testing::TestParamInfo<Action>& info) {
    static const char* const names[] = {"HideOther", "DestroyOther", "DisableOtherCollider",
                                        "HideSelf", "DestroySelf"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlerActions,
                         ::testing::Values(Action::HideOther, Action::DestroyOther,
                                           Action::DisableOtherCollider, Action::HideSelf,
                                           Action::DestroySelf),
                         ActionName);

}  // namespace
}  // namespace physics_test
