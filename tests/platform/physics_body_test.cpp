// Rigid bodies: velocity integration, which solid pairs make contacts, and world boxes that
// follow the object's hierarchy exactly as Transform places it.
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Velocity is applied once per physics step, and only to bodies that are not kinematic. The
// expected position uses the number of steps that really ran: 25 steps of 0.02 s at speed 10 would
// take z from 3 to 8.
TEST_F(PhysicsTest, VelocityMovesNonKinematicBodiesEachStep) {
    GameObject* moving = GameObject::Create("Moving");
    moving->transform().position({1, 2, 3});
    moving->AddComponent<Rigidbody>()->velocity({0, 0, 10});
    GameObject* pinned = GameObject::Create("Pinned");
    auto* pinnedBody = pinned->AddComponent<Rigidbody>();
    pinnedBody->isKinematic(true);
    pinnedBody->velocity({5, 0, 0});

    int steps = Steps(25);
    // With no steps the position check below would pass without proving anything.
    ASSERT_GT(steps, 0);
    Vector3 p = moving->transform().position();
    EXPECT_NEAR(p.z, 3.0f + 10.0f * Time::fixedDeltaTime() * static_cast<float>(steps), 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_EQ(pinned->transform().position(), Vector3::zero());

    // Time scale 0 runs no steps, so nothing drifts while paused.
    Time::timeScale(0);
    Steps(10);
    EXPECT_FLOAT_EQ(moving->transform().position().z, p.z);
    // The time scale is global, so it is put back for whatever runs next.
    Time::timeScale(1);
}

// The Rigidbody sits on the car and the collider on its child, so the box has to be placed anew as
// the parent moves. The gate is one unit deep around z 5 and starts at 4.5. The event names the
// child, because that is where the collider is.
TEST_F(PhysicsTest, ChildColliderFollowsItsIntegratedBody) {
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->velocity({0, 0, 20});
    GameObject* body = GameObject::Create("Body", &car->transform());
    AddBox(body);
    GameObject* gate = MakeBox("Gate", {0, 0, 5}, {4, 4, 1}, true);
    auto* log = gate->AddComponent<Recorder>();
    Steps(10);  // 0.2 s: the car is at z 4, its box reaches z 4.5
    EXPECT_EQ(log->Count("TriggerEnter:Body"), 1);
}

// One row of the contact table. The kinematic flags matter only where the matching body flag is
// set, and aMoves means the test itself shifts A before each step.
struct ContactCase {
    const char* name;
    bool aBody, aKinematic, aMoves;
    bool bBody, bKinematic;
    bool contact;
};

class ContactRule : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

// A solid pair makes a contact if one side has a dynamic body, even at rest, or a kinematic body
// that is being moved. Moving a collider that has no body is not enough.
TEST_P(ContactRule, SolidPairsNeedADrivingBody) {
    const ContactCase& c = GetParam();
    GameObject* a = MakeBox("A", {0, 0, 0});
    // Half a unit apart, so the boxes overlap from the first step and only the bodies decide
    // whether there is a contact.
    GameObject* b = MakeBox("B", {0, 0, 0.5f});
    if (c.aBody)
        a->AddComponent<Rigidbody>()->isKinematic(c.aKinematic);
    if (c.bBody)
        b->AddComponent<Rigidbody>()->isKinematic(c.bKinematic);
    auto* log = b->AddComponent<Recorder>();
    for (int i = 0; i < 3; ++i) {
        if (c.aMoves)  // slides sideways, still overlapping
            a->transform().Translate({0.05f, 0, 0}, Space::World);
        Step();
    }
    // One Enter at most over the three steps, since a lasting overlap must not be reported as new
    // each time.
    EXPECT_EQ(log->Count("CollisionEnter:A"), c.contact ? 1 : 0);
    EXPECT_EQ(log->Count("TriggerEnter:A"), 0);
}

// The last argument turns each row's name into the test name, so names must be unique and contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactRule,
    ::testing::Values(ContactCase{"no_bodies", false, false, false, false, false, false},
                      ContactCase{"moved_without_body", false, false, true, false, false, false},
                      ContactCase{"kinematic_at_rest", true, true, false, false, false, false},
                      ContactCase{"kinematic_moved_by_code", true, true, true, false, false, true},
                      ContactCase{"dynamic_at_rest", true, false, false, false, false, true},
                      ContactCase{"two_kinematic_at_rest", true, true, false, true, true, false},
                      ContactCase{"kinematic_moving_into_kinematic", true, true, true, true, true,
                                  true},
                      ContactCase{"two_dynamic", true, false, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a moving kinematic body can start a contact with a bodiless wall, but once started the
// contact lasts as long as the overlap. Standing still must give Stay events, not an early Exit.
TEST_F(PhysicsTest, ContactOfAKinematicBodyLastsWhileItPauses) {
    GameObject* player = MakeBox("Player", {0, 0, -3});
    player->AddComponent<Rigidbody>()->isKinematic(true);
    auto* log = player->AddComponent<Recorder>();
    MakeBox("Wall", {0, 0, 0});
    // A first step well away from the wall, so the jump that follows is seen as movement.
    Step();
    player->transform().position({0, 0, -0.5f});  // drives into the wall
    Step();
    Steps(3);  // and stands still inside it
    player->transform().position({0, 0, -3});
    Step();
    EXPECT_EQ(log->Changes(),
              (std::vector<std::string>{"CollisionEnter:Wall", "CollisionExit:Wall"}));
    EXPECT_GE(log->Count("CollisionStay:Wall"), 3);
}

TEST_F(PhysicsTest, ContactOfAPausingBodyCarriesItsSpeedThenRest) {
    // Kinematic, so only its own code moves it: a step of 2.5 units, then it stands still in
    // the wall, then one more small step.
    GameObject* player = MakeBox("Player", {0, 0, -3});
    player->AddComponent<Rigidbody>()->isKinematic(true);
    auto* log = player->AddComponent<Recorder>();
    MakeBox("Wall", {0, 0, 0});
    Step();
    player->transform().position({0, 0, -0.5f});
    Step();
    Steps(3);
    player->transform().position({0, 0, -0.4f});
    Step();
    // A kinematic body's speed comes from how far it moved in the step. With a step of 0.02 s, 2.5
    // units give 125 and 0.1 units give 5.
    const float dt = Time::fixedDeltaTime();
    // One Enter from the jump, three Stays at rest and one Stay from the small move, in that
    // order, which the indices below rely on.
    ASSERT_EQ(log->collisions.size(), 5u);
    EXPECT_EQ(log->events.front(), "CollisionEnter:Wall");
    EXPECT_NEAR(log->collisions[0].relativeVelocity.z, 2.5f / dt, 1e-2f);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log->collisions[static_cast<std::size_t>(i)].relativeVelocity, Vector3::zero());
    }
    EXPECT_NEAR(log->collisions[4].relativeVelocity.z, 0.1f / dt, 1e-2f);
}

// The box must inherit position, rotation and scale from both levels. Rays from eight sides are
// aimed at its centre, and each hit is carried back into the child's space, where the box is a
// plain block again.
TEST_F(PhysicsTest, WorldBoxMatchesTheTransformOfANestedTurnedScaledObject) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().position({3, 1, 10});
    parent->transform().rotation(Quaternion::Euler(0, 30, 10));
    parent->transform().localScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->transform().localPosition({1, 0.5f, -1});
    child->transform().localRotation(Quaternion::Euler(20, 0, 0));
    child->transform().localScale({1, 2, 0.5f});
    const Vector3 center{0.2f, 0, 0.4f}, size{1, 1, 2};
    AddBox(child, size, false, center);
    Transform& t = child->transform();
    const Vector3 target = t.TransformPoint(center);

    const Vector3 from[] = {{50, 0, 0}, {-50, 0, 0}, {0, 50, 0},   {0, -50, 0},
                            {0, 0, 50}, {0, 0, -50}, {30, 30, 30}, {-20, 10, -40}};
    for (Vector3 offset : from) {
        // Packs the offset into one number to tell the rays apart in a failure: (30, 30, 30) shows
        // as 303030.
        SCOPED_TRACE(offset.x + offset.y * 100 + offset.z * 10000);
        Vector3 origin = target + offset;
        RaycastHit hit;
        // The direction is deliberately not normalised. The distance check below then shows that
        // hits are measured in world units, not in multiples of the direction's length. The
        // longest ray is about 52 units, well within the limit of 100.
        ASSERT_TRUE(Physics::Raycast(origin, target - origin, hit, 100.0f));
        EXPECT_EQ(hit.collider, child->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, Vector3::Distance(origin, hit.point), 1e-3f);
        // Back in the box's own space the hit lies on its surface: one coordinate on a face,
        // the others within it.
        Vector3 local = t.InverseTransformPoint(hit.point) - center;
        // Dividing by the half size makes 1 mean "on a face" along each axis, so the largest of
        // the three must be 1 for a point on the surface.
        float rx = std::fabs(local.x) / (size.x / 2), ry = std::fabs(local.y) / (size.y / 2),
              rz = std::fabs(local.z) / (size.z / 2);
        EXPECT_NEAR(std::max({rx, ry, rz}), 1.0f, 1e-3f);
    }
}

// The answer follows the hierarchy as it is now: adding a body to Mid takes the same box over from
// the root's body.
TEST_F(PhysicsTest, AttachedRigidbodyIsTheNearestAbove) {
    GameObject* root = GameObject::Create("Root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    BoxCollider* box = AddBox(leaf);
    EXPECT_EQ(box->attachedRigidbody(), rootBody);
    auto* midBody = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), midBody);
    EXPECT_EQ(AddBox(GameObject::Create("Loose"))->attachedRigidbody(), nullptr);
}

// A contact names the body nearest above the collider, however bodies came and went since the
// last step: pooled cars switch theirs off and on, often several in one frame.
TEST_F(PhysicsTest, ContactNamesTheBodyAboveAfterBodiesComeAndGo) {
    GameObject* wall = MakeBox("Wall", {0, 0, 0}, {4, 4, 4});
    // The wall's own dynamic body keeps the contact alive in every step, even when no body above
    // the leaf is enabled.
    wall->AddComponent<Rigidbody>();
    auto* log = wall->AddComponent<Recorder>();
    GameObject* car = GameObject::Create("Car");
    auto* carBody = car->AddComponent<Rigidbody>();
    GameObject* mid = GameObject::Create("Mid", &car->transform());
    GameObject* leaf = MakeBox("Leaf", {0, 0, 1}, {1, 1, 1}, false, &mid->transform());
    auto* leafBox = leaf->GetComponent<BoxCollider>();
    auto* elsewhere = GameObject::Create("Elsewhere")->AddComponent<Rigidbody>();
    // Filled in by the third change. The lambdas capture by reference, so the later ones see the
    // new body; running them in another order would use a null pointer.
    Rigidbody* midBody = nullptr;

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Each change builds on the state the previous one left. The pairs that go and come back
    // within one frame end as they began, so comparing only the number of bodies between steps
    // would miss them.
    const std::vector<Change> changes = {
        {"a body elsewhere goes", [&] { elsewhere->enabled(false); }},
        {"a body elsewhere comes", [&] { elsewhere->enabled(true); }},
        {"a body on the parent comes", [&] { midBody = mid->AddComponent<Rigidbody>(); }},
        {"it goes and comes back in one frame",
         [&] {
             midBody->enabled(false);
             midBody->enabled(true);
         }},
        {"it and a body elsewhere go and come back",
         [&] {
             midBody->enabled(false);
             elsewhere->enabled(false);
             midBody->enabled(true);
             elsewhere->enabled(true);
         }},
        {"it goes", [&] { midBody->enabled(false); }},
        {"the car's goes and comes back",
         [&] {
             carBody->enabled(false);
             carBody->enabled(true);
         }},
        {"the car's goes", [&] { carBody->enabled(false); }},
        {"the parent's comes back", [&] { midBody->enabled(true); }},
    };
    // Takes the Enter out of the way, so each change below is followed by one event of a contact
    // already under way.
    Step();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        // Cleared after the change and before the step, so the single entry checked below belongs
        // to this step alone.
        log->Clear();
        Step();
        ASSERT_EQ(log->collisions.size(), 1u);
        EXPECT_EQ(log->collisions.back().collider, leafBox);
        // The body named in the event must agree with a fresh lookup from the collider, whichever
        // bodies were switched just before.
        EXPECT_EQ(log->collisions.back().rigidbody, leafBox->attachedRigidbody());
    }
}

}  // namespace
}  // namespace physics_test
