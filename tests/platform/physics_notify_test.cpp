// Trigger enter/stay/exit and contact begin/stay/end, as the engine loop delivers them.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// A car: a rigid body on the root, a solid body box on a child "Body" and a trigger sensor
// on a child "Sensor" ahead of it, with recorders on the root and on both children.
struct Car {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* solid = nullptr;
    BoxCollider* sensor = nullptr;
    Recorder* rootLog = nullptr;
    Recorder* solidLog = nullptr;
    Recorder* sensorLog = nullptr;
};

Car MakeCar(Vector3 at, bool kinematic) {
    Car car;
    car.root = GameObject::Create("Car");
    car.root->tag("AI");
    car.root->transform().position(at);
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->isKinematic(kinematic);
    car.rootLog = car.root->AddComponent<Recorder>();
    GameObject* body = GameObject::Create("Body", &car.root->transform());
    car.solid = AddBox(body, {2, 1, 4});
    car.solidLog = body->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("Sensor", &car.root->transform());
    sensor->transform().localPosition({0, 0, 4});
    car.sensor = AddBox(sensor, {2, 1, 2}, true);
    car.sensorLog = sensor->AddComponent<Recorder>();
    return car;
}

TEST_F(PhysicsTest, TriggerOnChildOfBodyReachesTheBodyObjectAndTheOtherSide) {
    Car car = MakeCar({0, 0, 0}, true);
    GameObject* cone = MakeBox("Cone", {0, 0, 20});
    auto* coneLog = cone->AddComponent<Recorder>();
    ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(car.rootLog->events.empty());

    // The sensor (z 3..5 from the car) now holds the cone; the body box (z -2..2) does not.
    car.root->transform().position({0, 0, 16});
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(car.sensorLog->events, Events{"TriggerEnter:Cone"});
    EXPECT_EQ(car.rootLog->events, Events{"TriggerEnter:Cone"});
    EXPECT_EQ(coneLog->events, Events{"TriggerEnter:Sensor"});
    EXPECT_TRUE(car.solidLog->events.empty());

    int steps = Steps(3);
    EXPECT_EQ(car.rootLog->Count("TriggerStay:Cone"), steps);
    EXPECT_EQ(coneLog->Count("TriggerStay:Sensor"), steps);

    car.root->transform().position({0, 0, 40});
    Steps(3);
    EXPECT_EQ(car.rootLog->Changes(), (Events{"TriggerEnter:Cone", "TriggerExit:Cone"}));
    EXPECT_EQ(coneLog->Changes(), (Events{"TriggerEnter:Sensor", "TriggerExit:Sensor"}));
    EXPECT_EQ(car.rootLog->events.back(), "TriggerExit:Cone");  // no stays after the exit
}

TEST_F(PhysicsTest, ContactCarriesTheOtherColliderItsBodyAndRelativeVelocity) {
    // A non-kinematic car driven by its velocity into a wall that has no body.
    Car car = MakeCar({0, 0, 0}, false);
    car.body->velocity({0, 0, 10});
    GameObject* wall = MakeBox("Wall", {0, 0, 12}, {10, 2, 1});
    auto* wallLog = wall->AddComponent<Recorder>();

    Steps(90);  // 1.8 s at 10 units/s: the body box (z -2..2) runs into and past the wall
    EXPECT_EQ(car.rootLog->Count("CollisionEnter:Wall"), 1);
    EXPECT_EQ(car.solidLog->Count("CollisionEnter:Wall"), 1);
    EXPECT_EQ(wallLog->Count("CollisionEnter:Body"), 1);
    EXPECT_GT(car.rootLog->Count("CollisionStay:Wall"), 0);
    EXPECT_EQ(car.rootLog->Count("CollisionExit:Wall"), 1);  // driven through and out
    // The sensor is a trigger, so the wall hears it as a trigger, never as a contact.
    EXPECT_EQ(wallLog->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(wallLog->Count("CollisionEnter:Sensor"), 0);

    ASSERT_FALSE(car.rootLog->collisions.empty());
    const Collision& seenByCar = car.rootLog->collisions.front();
    EXPECT_EQ(seenByCar.gameObject, wall);
    EXPECT_EQ(seenByCar.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByCar.rigidbody, nullptr);
    EXPECT_EQ(&seenByCar.transform(), &wall->transform());
    EXPECT_NEAR(seenByCar.relativeVelocity.z, 10.0f, 1e-2f);

    ASSERT_FALSE(wallLog->collisions.empty());
    const Collision& seenByWall = wallLog->collisions.front();
    EXPECT_EQ(seenByWall.gameObject, &car.solid->gameObject());
    EXPECT_EQ(seenByWall.collider, car.solid);
    EXPECT_EQ(seenByWall.rigidbody, car.body);
    EXPECT_NEAR(seenByWall.relativeVelocity.z, -10.0f, 1e-2f);
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverPair) {
    // The sensor overlaps the body box of its own car; that is not news to anyone.
    Car car = MakeCar({0, 0, 0}, false);
    car.sensor->gameObject().transform().localPosition({0, 0, 1});
    Steps(3);
    EXPECT_TRUE(car.rootLog->events.empty());
    EXPECT_TRUE(car.sensorLog->events.empty());
    EXPECT_EQ(physics::PhysicsWorld::Get().pairCount(), 0u);
}

TEST_F(PhysicsTest, TwoCarsMeetAsTriggerAndContact) {
    Car a = MakeCar({0, 0, 0}, false);
    Car b = MakeCar({0, 0, 3}, false);  // b's body box (z 1..5) meets a's (z -2..2)
    b.root->name("Other");
    ASSERT_EQ(Step(), 1);
    // a's sensor (z 3..5) covers b's body box; b's sensor (z 6..8) reaches nothing.
    EXPECT_EQ(a.sensorLog->events, Events{"TriggerEnter:Body"});
    EXPECT_EQ(a.solidLog->events, Events{"CollisionEnter:Body"});
    EXPECT_EQ(a.rootLog->Count("TriggerEnter:Body"), 1);
    EXPECT_EQ(a.rootLog->Count("CollisionEnter:Body"), 1);
    EXPECT_EQ(b.solidLog->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(b.solidLog->Count("CollisionEnter:Body"), 1);
    EXPECT_EQ(b.rootLog->events.size(), 2u);
    EXPECT_TRUE(b.sensorLog->events.empty());
    ASSERT_EQ(b.rootLog->collisions.size(), 1u);
    EXPECT_EQ(b.rootLog->collisions[0].rigidbody, a.body);
}

TEST_F(PhysicsTest, BecomingATriggerTurnsTheContactIntoATriggerOverlap) {
    // After a crash the player's collider becomes a trigger and slides through traffic.
    GameObject* player = MakeBox("Player", {0, 0, 0});
    auto* body = player->AddComponent<Rigidbody>();
    auto* log = player->AddComponent<Recorder>();
    GameObject* traffic = MakeBox("Traffic", {0, 0, 0.5f});
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(log->events, Events{"CollisionEnter:Traffic"});

    body->isKinematic(true);
    player->GetComponent<BoxCollider>()->isTrigger(true);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(log->Changes(),
              (Events{"CollisionEnter:Traffic", "CollisionExit:Traffic", "TriggerEnter:Traffic"}));

    traffic->transform().position({0, 0, 10});
    Step();
    EXPECT_EQ(log->events.back(), "TriggerExit:Traffic");
}

TEST_F(PhysicsTest, ChangedShapeIsSeenInTheNextStep) {
    GameObject* volume = MakeBox("Volume", {0, 0, 0}, {1, 1, 1}, true);
    auto* log = volume->AddComponent<Recorder>();
    MakeBox("Probe", {0, 0, 3});
    Step();
    EXPECT_TRUE(log->events.empty());
    volume->GetComponent<BoxCollider>()->size = {1, 1, 6};
    Step();
    EXPECT_EQ(log->events, Events{"TriggerEnter:Probe"});
    volume->GetComponent<BoxCollider>()->center = {0, 0, -5};
    Step();
    EXPECT_EQ(log->Changes(), (Events{"TriggerEnter:Probe", "TriggerExit:Probe"}));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The player's contact handler asks its front zone whether the car it hit is inside.
class FrontZone : public Component {
  public:
    std::vector<GameObject*> cars;
    void OnTriggerEnter(Collider& o) override { cars.push_back(&o.gameObject()); }
};
class CrashCheck : public Component {
  public:
    FrontZone* zone = nullptr;
    int contacts = 0, insideZone = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++contacts;
        if (std::find(zone->cars.begin(), zone->cars.end(), c.gameObject) != zone->cars.end())
            ++insideZone;
    }
};

class TriggersBeforeContacts : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggersBeforeContacts, ContactHandlerSeesTheZoneFilledInTheSameStep) {
    const bool zoneFirst = GetParam();  // registration order decides pair order within a kind
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<Rigidbody>();
    auto* check = player->AddComponent<CrashCheck>();
    GameObject* zone = GameObject::Create("Zone", &player->transform());
    zone->transform().localPosition({0, 0, 2});
    if (zoneFirst)
        AddBox(zone, {2, 1, 1}, true);
    AddBox(player, {2, 1, 4});
    if (!zoneFirst)
        AddBox(zone, {2, 1, 1}, true);
    check->zone = zone->AddComponent<FrontZone>();
    MakeBox("Traffic", {0, 0, 10}, {2, 1, 4});
    Step();
    player->transform().position({0, 0, 6.5f});  // nose at 8.5 into the car's tail at 8
    Step();
    EXPECT_EQ(check->contacts, 1);
    EXPECT_EQ(check->insideZone, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, TriggersBeforeContacts, ::testing::Bool());

}  // namespace
}  // namespace physics_test
