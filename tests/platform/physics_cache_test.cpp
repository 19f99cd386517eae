// The world keeps each collider's box while nothing on its parent chain changes and, when only
// the root moved, updates it from the root's new position. These cases move things every way
// the engine allows and check, step after step, that pairs and rays see the true placement.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

struct MoveCase {
    const char* name;
    // Builds the moving collider (a unit box, possibly below parents); returns the object
    // that carries it and the one to move.
    std::function<GameObject*(GameObject*& mover)> build;
    // Moves `mover` for step i.
    std::function<void(GameObject& mover, int i)> move;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

GameObject* Root(GameObject*& mover) {
    mover = MakeBox("Moving", {0, 0, 0});
    return mover;
}
GameObject* UnderTurnedScaledRoot(GameObject*& mover) {
    mover = GameObject::Create("Root");
    mover->transform().rotation(Quaternion::Euler(0, 90, 0));
    mover->transform().localScale({1, 1, 2});
    GameObject* mid = GameObject::Create("Mid", &mover->transform());
    mid->transform().localPosition({0.5f, 0, 0.25f});
    GameObject* leaf = GameObject::Create("Moving", &mid->transform());
    leaf->transform().localPosition({0, 0, 0.25f});
    AddBox(leaf, {1, 1, 0.5f});
    return leaf;
}

const MoveCase kCases[] = {
    {"root, local position", Root,
     [](GameObject& m, int i) {
         m.transform().localPosition({0.3f * i, 0, 0.7f * i});
     }},
    {"root, world position", Root,
     [](GameObject& m, int i) {
         m.transform().position({-0.4f * i, 0.1f * i, 0.5f * i});
     }},
    {"root, translate and turn", Root,
     [](GameObject& m, int i) {
         m.transform().Translate({0, 0, 0.6f});
         if (i % 3 == 0)
             m.transform().Rotate({0, 15, 0});
     }},
    {"parents, root moves", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         m.transform().position({0.2f * i, 0, 0.9f * i});
     }},
    {"parents, root moves and rescales", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         m.transform().position({0, 0, 0.8f * i});
         if (i % 4 == 1)
             m.transform().localScale({1, 1, 1.0f + 0.1f * i});
     }},
    {"parents, middle moves", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         m.transform().GetChild(0)->localPosition({0.5f, 0, 0.25f + 0.3f * i});
     }},
    {"parents, middle and root move", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         m.transform().position({0.1f * i, 0, -0.7f * i});
         m.transform().GetChild(0)->localPosition({0.5f - 0.2f * i, 0.1f * i, 0.25f});
     }},
    {"parents, middle moves, then turns", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         // Half turns: the root's uneven scale keeps its meaning on the turned axes.
         Transform& mid = *m.transform().GetChild(0);
         mid.localPosition({0.5f, 0, 0.25f + 0.3f * i});
         if (i % 3 == 2)
             mid.localRotation(Quaternion::Euler(0, 180.0f * static_cast<float>(i % 2), 0));
     }},
    {"root stays, its box resized and moved on it", Root,
     [](GameObject& m, int i) {
         auto* box = m.GetComponent<BoxCollider>();
         box->size = {1.0f + 0.25f * static_cast<float>(i % 5), 1, 1};
         box->center = {0.2f * static_cast<float>(i % 3), 0, 0};
     }},
    {"parents, root moves, the leaf's box resized now and then", UnderTurnedScaledRoot,
     [](GameObject& m, int i) {
         m.transform().position({0, 0, 0.6f * i});
         auto* box =
             m.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<BoxCollider>();
         if (i % 4 == 3)
             box->size = {1.0f + 0.1f * static_cast<float>(i % 7), 1, 0.5f};
     }},
    {"re-parented half-way", Root,
     [](GameObject& m, int i) {
         if (i == 5) {
             GameObject* holder = GameObject::Find("Holder");
             m.transform().SetParent(&holder->transform(), false);
         }
         m.transform().localPosition({0, 0, 0.5f * i});
     }},
};

class PlacementCacheTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlacementCacheTest, PairsAndRaysFollowEveryMove) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().position({2, 0, -3});
    GameObject* mover = nullptr;
    GameObject* moving = GetParam().build(mover);
    BoxCollider* box = moving->GetComponent<BoxCollider>();
    moving->layer(5);
    // A tiny probe volume that is placed, from the transform itself, at the box's centre
    // (inside, so it must pair) and another one just outside its +x face (must not).
    GameObject* inside = MakeBox("Inside", {}, {0.05f, 0.05f, 0.05f}, true);
    GameObject* outside = MakeBox("Outside", {}, {0.05f, 0.05f, 0.05f}, true);
    auto* inRec = inside->AddComponent<Recorder>();
    auto* outRec = outside->AddComponent<Recorder>();

    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        GetParam().move(*mover, i);
        Transform& t = moving->transform();
        Vector3 center = t.TransformPoint(box->center);
        Vector3 faceX = t.TransformPoint(box->center + Vector3{box->size.x * 0.5f, 0, 0});
        Vector3 out = center + (faceX - center) * 1.5f;
        inside->transform().position(center);
        outside->transform().position(out);
        inRec->Clear();
        outRec->Clear();
        Step();
        EXPECT_EQ(inRec->Count("TriggerEnter:Moving") + inRec->Count("TriggerStay:Moving"), 1);
        EXPECT_EQ(outRec->events.size(), 0u);

        // Rays cast between steps read the current placement: move once more and look.
        GetParam().move(*mover, i + 100);
        center = t.TransformPoint(box->center);
        faceX = t.TransformPoint(box->center + Vector3{box->size.x * 0.5f, 0, 0});
        Vector3 origin = center + (faceX - center) * 4.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, center - origin, hit, 100.0f, 1 << 5));
        EXPECT_NEAR(hit.distance, Vector3::Distance(origin, faceX), 1e-3f);
        GetParam().move(*mover, i);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, PlacementCacheTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace physics_test
