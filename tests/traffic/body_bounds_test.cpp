// A body's world box as the keep-out rules and the sim's overlap count read it: remembered per
// collider, yet after any change of the box or of the placement on its chain it is exactly the
// box composed from scratch.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"
#include "traffic/RoadBodies.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

struct Scene {
    Transform* holder;  // the road a car may be placed under
    Transform* car;
    BoxCollider* box;
};

void ExpectSame(Vector3 a, Vector3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

engine::physics::Bounds FreshBounds(const BoxCollider& box) {
    const Transform& t = box.transform();
    return engine::physics::BoundsOf(engine::physics::OrientedBox::FromPose(
        t.position(), t.rotation(), t.lossyScale(), box.center, box.size));
}

// A box a car keeps for its own body reads as the fresh one too.
void ExpectKeptBox(traffic::BodyBox& kept, const BoxCollider& box) {
    const auto fresh = FreshBounds(box);
    engine::physics::Bounds read;
    float heading = 0;
    ASSERT_TRUE(kept.Read(box, read, heading));
    ExpectSame(read.min, fresh.min);
    ExpectSame(read.max, fresh.max);
    EXPECT_EQ(heading, box.transform().forward().z >= 0 ? 1.0f : -1.0f);
    EXPECT_EQ(kept.forwardZ(), box.transform().forward().z);
    EXPECT_EQ(kept.collider(), &box);

    traffic::Body body;
    ASSERT_TRUE(traffic::BoundsOf(kept, box, body));
    EXPECT_EQ(body.minX, fresh.min.x);
    EXPECT_EQ(body.maxZ, fresh.max.z);
    EXPECT_EQ(body.owner, &box.gameObject());
}

void ExpectFreshBox(const BoxCollider& box) {
    const Transform& t = box.transform();
    const auto fresh = FreshBounds(box);
    engine::physics::Bounds kept;
    float heading = 0;
    ASSERT_TRUE(traffic::WorldBoundsOf(box, kept, heading));
    ExpectSame(kept.min, fresh.min);
    ExpectSame(kept.max, fresh.max);
    EXPECT_EQ(heading, t.forward().z >= 0 ? 1.0f : -1.0f);

    traffic::Body body;
    ASSERT_TRUE(traffic::BoundsOf(box, body));
    EXPECT_EQ(body.minX, fresh.min.x);
    EXPECT_EQ(body.maxX, fresh.max.x);
    EXPECT_EQ(body.minZ, fresh.min.z);
    EXPECT_EQ(body.maxZ, fresh.max.z);
    EXPECT_EQ(body.heading, heading);
    EXPECT_EQ(body.owner, &box.gameObject());
}

struct Edit {
    const char* what;
    std::function<void(Scene&)> apply;
};

TEST(BodyBounds, FollowEveryChangeOfTheBoxAndItsPlacement) {
    engine::Engine::Reset();
    Scene s{};
    s.holder = &GameObject::Create("Road")->transform();
    s.holder->localPosition({0, 0, 50});
    s.car = &GameObject::Create("Car")->transform();
    s.car->localPosition({1.6f, 0, 12.3f});
    s.box = s.car->gameObject().AddComponent<BoxCollider>();
    s.box->center = {0, 0.7f, 0.2f};
    s.box->size = {1.8f, 1.4f, 4.1f};
    const std::vector<Edit> edits = {
        {"nothing", [](Scene&) {}},
        {"moved along the road",
         [](Scene& s) {
             s.car->Translate({0, 0, 0.37f});
         }},
        {"moved sideways in world axes",
         [](Scene& s) {
             s.car->Translate({-0.11f, 0, 0}, engine::Space::World);
         }},
        {"placed in the world",
         [](Scene& s) {
             s.car->position({-3.3f, 0, -120.5f});
         }},
        {"turned to face oncoming traffic",
         [](Scene& s) { s.car->rotation(Quaternion::Euler(0, 180, 0)); }},
        {"moved while turned",
         [](Scene& s) {
             s.car->Translate({0, 0, 0.5f});
         }},
        {"steered a little",
         [](Scene& s) {
             s.car->Rotate({0, 1, 0}, 7.5f);
         }},
        {"scaled",
         [](Scene& s) {
             s.car->localScale({1.2f, 1, 0.9f});
         }},
        {"box made longer", [](Scene& s) { s.box->size.z = 4.6f; }},
        {"box centre moved", [](Scene& s) { s.box->center.x = 0.3f; }},
        {"put on the road object", [](Scene& s) { s.car->SetParent(s.holder, true); }},
        {"the road object moved",
         [](Scene& s) {
             s.holder->localPosition({0, 0, -80});
         }},
        {"the road object turned",
         [](Scene& s) {
             s.holder->Rotate({0, 90, 0});
         }},
        {"taken off the road object", [](Scene& s) { s.car->SetParent(nullptr, false); }},
    };
    traffic::BodyBox kept;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        engine::physics::Bounds before;
        float heading = 0;
        ASSERT_TRUE(traffic::WorldBoundsOf(*s.box, before, heading));
        ASSERT_TRUE(kept.Read(*s.box, before, heading));
        edit.apply(s);
        ExpectFreshBox(*s.box);
        ExpectKeptBox(kept, *s.box);
    }
    engine::Engine::Reset();
}

// Out of line, so the compiler does not look into the plain box branch with a collider it
// knows is of another kind.
[[gnu::noinline]] bool KeptBoxReads(traffic::BodyBox& kept, const engine::Collider& collider) {
    engine::physics::Bounds b;
    float heading = 0;
    return kept.Read(collider, b, heading);
}

// A car whose body collider is another one than its kept box was composed for (a body taken
// off and another put on) reads the new collider's box, and the old one's box is its own again.
TEST(BodyBounds, AKeptBoxFollowsTheColliderItIsAskedFor) {
    engine::Engine::Reset();
    auto* car = GameObject::Create("Car");
    car->transform().localPosition({1.5f, 0, 30});
    auto* first = car->AddComponent<BoxCollider>();
    first->size = {1.8f, 1.4f, 4.1f};
    auto* other = GameObject::Create("Other");
    other->transform().localPosition({-2, 0, 8});
    other->transform().rotation(Quaternion::Euler(0, 180, 0));
    auto* second = other->AddComponent<BoxCollider>();
    second->center = {0, 0.5f, 0.3f};
    second->size = {2.2f, 1.6f, 6.0f};
    traffic::BodyBox kept;
    ExpectKeptBox(kept, *first);
    ExpectKeptBox(kept, *second);
    ExpectKeptBox(kept, *first);
    EXPECT_FALSE(KeptBoxReads(kept, *car->AddComponent<engine::Collider>()));
    ExpectKeptBox(kept, *first);
    engine::Engine::Reset();
}

TEST(BodyBounds, AColliderWithoutABoxHasNone) {
    engine::Engine::Reset();
    auto* go = GameObject::Create("Shapeless");
    auto* collider = go->AddComponent<engine::Collider>();
    engine::physics::Bounds b;
    float heading = 0;
    EXPECT_FALSE(traffic::WorldBoundsOf(*collider, b, heading));
    traffic::Body body;
    EXPECT_FALSE(traffic::BoundsOf(*collider, body));
    engine::Engine::Reset();
}

// `count` cars in a row, each with its box, from z = 0 on.
std::vector<BoxCollider*> CarsInARow(int count) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < count; ++i) {
        auto* car = GameObject::Create("Car");
        car->transform().localPosition({(i % 4) * 3.5f, 0, i * 6.0f});
        auto* box = car->AddComponent<BoxCollider>();
        box->center = {0, 0.7f, 0.1f};
        box->size = {1.8f, 1.4f, 4.2f};
        boxes.push_back(box);
    }
    return boxes;
}

// More cars than the old one-slot-per-address table had slots: wherever their colliders lie
// in memory, none pushes another's box out, so asking again composes nothing.
TEST(BodyBounds, ManyCarsKeepTheirBoxesWhereverTheyLieInMemory) {
    engine::Engine::Reset();
    const std::vector<BoxCollider*> boxes = CarsInARow(300);
    for (BoxCollider* box : boxes)
        ExpectFreshBox(*box);
    const std::uint64_t composed = traffic::BoxCompositions();
    for (BoxCollider* box : boxes)
        ExpectFreshBox(*box);
    EXPECT_EQ(traffic::BoxCompositions(), composed);
    boxes.front()->transform().Rotate({0, 1, 0}, 3.0f);
    ExpectFreshBox(*boxes.front());
    EXPECT_EQ(traffic::BoxCompositions(), composed + 1) << "only the turned car composes again";
    engine::Engine::Reset();
}

// More cars than the table keeps: it starts afresh, and every box is still the fresh one.
TEST(BodyBounds, MoreCarsThanTheTableKeepsStillGetFreshBoxes) {
    engine::Engine::Reset();
    const std::vector<BoxCollider*> boxes = CarsInARow(900);
    for (int round = 0; round < 2; ++round)
        for (BoxCollider* box : boxes) {
            box->transform().Translate({0, 0, 0.25f});
            ExpectFreshBox(*box);
        }
    engine::Engine::Reset();
}

}  // namespace

namespace {

// A box collider of its own kind, whose box is not its centre and size fields.
class RaisedBox : public engine::BoxCollider {
  public:
    bool LocalBox(Vector3& c, Vector3& s) const override {
        c = center + Vector3{0, 2.0f, 0};
        s = size * 0.5f;
        return true;
    }
};

}  // namespace

// Only a plain box collider's fields are read straight; any other collider gives its box as it
// says, and the kept box is the one composed afresh from that.
TEST(BodyBounds, AColliderOfItsOwnKindGivesItsOwnBox) {
    engine::Engine::Reset();
    auto* go = GameObject::Create("Raised");
    go->transform().localPosition({2.0f, 0, 30.0f});
    go->transform().rotation(Quaternion::Euler(0, 180, 0));
    auto* box = go->AddComponent<RaisedBox>();
    box->center = {0, 0.7f, 0.2f};
    box->size = {1.8f, 1.4f, 4.1f};
    Vector3 c, s;
    ASSERT_TRUE(box->LocalBox(c, s));
    const Transform& t = go->transform();
    const auto fresh = engine::physics::BoundsOf(
        engine::physics::OrientedBox::FromPose(t.position(), t.rotation(), t.lossyScale(), c, s));
    engine::physics::Bounds kept;
    float heading = 0;
    ASSERT_TRUE(traffic::WorldBoundsOf(*box, kept, heading));
    ExpectSame(kept.min, fresh.min);
    ExpectSame(kept.max, fresh.max);
    EXPECT_EQ(heading, -1.0f);
    engine::Engine::Reset();
}
