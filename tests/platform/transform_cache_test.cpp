// World placement read again after any change on the parent chain is what a chain that was
// never read gives: remembered world values never outlive the changes that make them stale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Three levels plus a spare parent; `leaf` hangs below `mid` below `root` at the start.
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* spare;
};

Chain MakeChain() {
    Chain c{};
    c.root = &GameObject::Create("Root")->transform();
    c.mid = &GameObject::Create("Mid", c.root)->transform();
    c.leaf = &GameObject::Create("Leaf", c.mid)->transform();
    c.spare = &GameObject::Create("Spare")->transform();
    c.root->localPosition({3, 0, -7});
    c.root->localRotation(Quaternion::Euler(0, 30, 0));
    c.mid->localPosition({0.5f, 1, 2});
    c.mid->localRotation(Quaternion::Euler(10, 0, 5));
    c.mid->localScale({1.5f, 1, 0.5f});
    c.leaf->localPosition({0.25f, 0, 1.75f});
    c.leaf->localRotation(Quaternion::Euler(0, -45, 0));
    c.spare->localPosition({-4, 2, 9});
    c.spare->localRotation(Quaternion::Euler(0, 90, 0));
    return c;
}

// A copy of `t`'s chain made of fresh objects with the same local values, read for the first
// time: its world values are composed from scratch.
Transform* FreshCopy(const Transform& t) {
    Transform* parent = t.parent() ? FreshCopy(*t.parent()) : nullptr;
    Transform* copy = &GameObject::Create("Copy", parent)->transform();
    copy->localPosition(t.localPosition());
    copy->localRotation(t.localRotation());
    copy->localScale(t.localScale());
    return copy;
}

void ExpectSame(Vector3 a, Vector3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

struct Edit {
    const char* what;
    std::function<void(Chain&)> apply;
};

TEST(TransformWorldValues, FollowEveryChangeOnTheChain) {
    Engine::Reset();
    Chain c = MakeChain();
    const std::vector<Edit> edits = {
        {"root moved",
         [](Chain& c) {
             c.root->localPosition({8, 1, 40});
         }},
        {"root turned",
         [](Chain& c) {
             c.root->Rotate({0, 15, 0});
         }},
        {"root placed in the world",
         [](Chain& c) {
             c.root->position({-2, 0, 11});
         }},
        {"middle turned", [](Chain& c) { c.mid->localRotation(Quaternion::Euler(0, 0, 20)); }},
        {"middle scaled",
         [](Chain& c) {
             c.mid->localScale({2, 2, 2});
         }},
        {"middle moved",
         [](Chain& c) {
             c.mid->Translate({0, 0, 3});
         }},
        {"leaf moved in world axes",
         [](Chain& c) {
             c.leaf->Translate({1, 0, 0}, Space::World);
         }},
        {"leaf turned in world axes",
         [](Chain& c) {
             c.leaf->Rotate({0, 1, 0}, 30, Space::World);
         }},
        {"leaf placed in the world",
         [](Chain& c) {
             c.leaf->position({5, 5, 5});
         }},
        {"leaf moved to another parent", [](Chain& c) { c.leaf->SetParent(c.spare, true); }},
        {"the other parent moved",
         [](Chain& c) {
             c.spare->localPosition({0, 0, 100});
         }},
        {"leaf back below the middle, local values kept",
         [](Chain& c) { c.leaf->SetParent(c.mid, false); }},
        {"middle made a root", [](Chain& c) { c.mid->SetParent(nullptr, true); }},
        {"middle below the leaf's old parent", [](Chain& c) { c.mid->SetParent(c.spare); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Read first, so any remembered values are in place when the edit lands.
        (void)c.leaf->position();
        (void)c.leaf->rotation();
        (void)c.mid->position();
        edit.apply(c);
        for (Transform* t : {c.leaf, c.mid}) {
            const Transform* fresh = FreshCopy(*t);
            ExpectSame(t->position(), fresh->position());
            const Quaternion q = t->rotation(), f = fresh->rotation();
            EXPECT_EQ(q.x, f.x);
            EXPECT_EQ(q.y, f.y);
            EXPECT_EQ(q.z, f.z);
            EXPECT_EQ(q.w, f.w);
            ExpectSame(t->forward(), fresh->forward());
            ExpectSame(t->TransformPoint({1, 2, 3}), fresh->TransformPoint({1, 2, 3}));
        }
    }
    Engine::Reset();
}

}  // namespace
