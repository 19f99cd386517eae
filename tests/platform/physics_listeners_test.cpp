// Who hears a physics message: only components whose type overrides it are called, and an
// object none of whose components overrides a message is passed over. Nothing a listener
// would have heard may be lost, whether it came through AddComponent, through a plain
// component pointer, or was added or enabled by another handler in the same step.
#include <memory>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Listeners that each override one message and count what they hear.
struct HearsTriggerEnter : Component {
    int heard = 0;
    void OnTriggerEnter(Collider&) override { ++heard; }
};
struct HearsTriggerStay : Component {
    int heard = 0;
    void OnTriggerStay(Collider&) override { ++heard; }
};
struct HearsTriggerExit : Component {
    int heard = 0;
    void OnTriggerExit(Collider&) override { ++heard; }
};
struct HearsCollisionEnter : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision&) override { ++heard; }
};
struct HearsCollisionStay : Component {
    int heard = 0;
    void OnCollisionStay(const Collision&) override { ++heard; }
};
struct HearsCollisionExit : Component {
    int heard = 0;
    void OnCollisionExit(const Collision&) override { ++heard; }
};
// The override comes from a base between it and Component.
struct InheritsTriggerStay : HearsTriggerStay {};
// The override is out of public view, so it cannot be told from Component's empty one.
class HidesCollisionExit : public Component {
  private:
    void OnCollisionExit(const Collision&) override {}
};

TEST(PhysicsMask, AComponentTypeListensToTheMessagesItOverrides) {
    struct Row {
        unsigned mask;
        unsigned expected;
        const char* type;
    };
    const Row rows[] = {
        {detail::PhysicsMaskOf<Component>(), 0u, "Component"},
        {detail::PhysicsMaskOf<Transform>(), 0u, "Transform"},
        {detail::PhysicsMaskOf<HearsTriggerEnter>(), Component::kTriggerEnter, "TriggerEnter"},
        {detail::PhysicsMaskOf<HearsTriggerStay>(), Component::kTriggerStay, "TriggerStay"},
        {detail::PhysicsMaskOf<HearsTriggerExit>(), Component::kTriggerExit, "TriggerExit"},
        {detail::PhysicsMaskOf<HearsCollisionEnter>(), Component::kCollisionEnter,
         "CollisionEnter"},
        {detail::PhysicsMaskOf<HearsCollisionStay>(), Component::kCollisionStay, "CollisionStay"},
        {detail::PhysicsMaskOf<HearsCollisionExit>(), Component::kCollisionExit, "CollisionExit"},
        {detail::PhysicsMaskOf<InheritsTriggerStay>(), Component::kTriggerStay, "inherited"},
        {detail::PhysicsMaskOf<HidesCollisionExit>(), Component::kCollisionExit, "hidden"},
        {detail::PhysicsMaskOf<Recorder>(), Component::kAllPhysics, "Recorder"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.mask, row.expected) << row.type;
}

// Counts, per listener, what it heard next to what a recorder on the same object heard.
struct Listened {
    const char* message;
    int heard;
};

TEST_F(PhysicsTest, EachListenerHearsEveryMessageItOverrides) {
    // A non-kinematic car driven through a wall: its body box makes a contact with the wall
    // and its sensor a trigger overlap, each entering, staying and leaving.
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->velocity({0, 0, 10});
    auto* log = car->AddComponent<Recorder>();
    auto* triggerEnter = car->AddComponent<HearsTriggerEnter>();
    auto* triggerStay = car->AddComponent<HearsTriggerStay>();
    auto* triggerExit = car->AddComponent<HearsTriggerExit>();
    auto* collisionEnter = car->AddComponent<HearsCollisionEnter>();
    auto* collisionStay = car->AddComponent<HearsCollisionStay>();
    auto* collisionExit = car->AddComponent<HearsCollisionExit>();
    auto* inherited = car->AddComponent<InheritsTriggerStay>();
    GameObject* body = GameObject::Create("Body", &car->transform());
    AddBox(body, {2, 1, 4});
    GameObject* sensor = GameObject::Create("Sensor", &car->transform());
    sensor->transform().localPosition({0, 0, 4});
    AddBox(sensor, {2, 1, 2}, true);
    // A component handed over as a plain pointer: its type is not known when it is added, so
    // it must be assumed to listen; it sits alone on an object that had no listener before.
    auto plain = std::make_unique<HearsTriggerStay>();
    HearsTriggerStay* sensorStay = plain.get();
    sensor->AddComponentImpl(std::move(plain));
    MakeBox("Wall", {0, 0, 12}, {10, 2, 1});

    Steps(90);  // 1.8 s at 10 units/s: through the wall and out
    // The recorder hears each message once per collider of the car that meets the wall.
    const Listened table[] = {
        {"TriggerEnter:Wall", triggerEnter->heard},
        {"TriggerStay:Wall", triggerStay->heard},
        {"TriggerExit:Wall", triggerExit->heard},
        {"CollisionEnter:Wall", collisionEnter->heard},
        {"CollisionStay:Wall", collisionStay->heard},
        {"CollisionExit:Wall", collisionExit->heard},
        {"TriggerStay:Wall", inherited->heard},
        {"TriggerStay:Wall", sensorStay->heard},
    };
    for (const Listened& row : table) {
        EXPECT_GT(log->Count(row.message), 0) << row.message;
        EXPECT_EQ(row.heard, log->Count(row.message)) << row.message;
    }
}

// On entering, hands the other side a listener it did not have, or switches one on.
enum class Help { AddToCollider, AddToBody, EnableOnCollider, EnableOnBody };

class Helper : public Component {
  public:
    Help help = Help::AddToCollider;
    GameObject* colliderObject = nullptr;
    GameObject* bodyObject = nullptr;
    Recorder* given = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (&other.gameObject() != colliderObject || given)
            return;
        switch (help) {
            case Help::AddToCollider:
                given = colliderObject->AddComponent<Recorder>();
                break;
            case Help::AddToBody:
                given = bodyObject->AddComponent<Recorder>();
                break;
            case Help::EnableOnCollider:
                given = colliderObject->GetComponent<Recorder>();
                given->enabled(true);
                break;
            case Help::EnableOnBody:
                given = bodyObject->GetComponent<Recorder>();
                given->enabled(true);
                break;
        }
    }
};

class ListenerGivenMidDelivery : public PhysicsTest, public ::testing::WithParamInterface<Help> {};

TEST_P(ListenerGivenMidDelivery, HearsTheEnterOfTheSameStep) {
    // The volume registers first, so it is told of the pair first, then the car's side.
    GameObject* volume = MakeBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto* helper = volume->AddComponent<Helper>();
    helper->help = GetParam();
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->isKinematic(true);
    GameObject* body = GameObject::Create("CarBody", &car->transform());
    AddBox(body);
    helper->colliderObject = body;
    helper->bodyObject = car;
    if (GetParam() == Help::EnableOnCollider)
        body->AddComponent<Recorder>()->enabled(false);
    if (GetParam() == Help::EnableOnBody)
        car->AddComponent<Recorder>()->enabled(false);

    Steps(2);
    ASSERT_NE(helper->given, nullptr);
    EXPECT_EQ(helper->given->events,
              (std::vector<std::string>{"TriggerEnter:Volume", "TriggerStay:Volume"}));
}

std::string HelpName(const ::testing::TestParamInfo<Help>& info) {
    static const char* const names[] = {"AddToCollider", "AddToBody", "EnableOnCollider",
                                        "EnableOnBody"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerGivenMidDelivery,
                         ::testing::Values(Help::AddToCollider, Help::AddToBody,
                                           Help::EnableOnCollider, Help::EnableOnBody),
                         HelpName);

}  // namespace
}  // namespace physics_test
