// Placement through the parent chain and hierarchy edits.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Checks how placement set on one object shows through its parents, and how hierarchy edits affect
// placement, child order and active state. The fixture hangs a child below a parent that sits at x
// = 10, is turned 90 degrees about y and is scaled by 2, so a local step along z comes out doubled
// along world x. Vectors are compared per component with a tolerance, because the rotations bring
// in rounding.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        parent = &GameObject::Create("Parent")->transform();
        parent->localPosition({10, 0, 0});
        parent->localRotation(Quaternion::Euler(0, 90, 0));
        parent->localScale({2, 2, 2});
        child = &GameObject::Create("Child", parent)->transform();
    }
    void TearDown() override { Engine::Reset(); }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    child->localPosition({0, 0, 1});  // parent's forward is world +x, scaled by 2
    // The local step of 1 is doubled and turned onto x, then added to the parent's position: 10 +
    // 2 = 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    // Writing a world position solves for the local one. The offset from the parent is (0, 4, 0);
    // the turn about y leaves it alone and the scale of 2 halves it to (0, 2, 0).
    child->position({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
    // To face along the world axes the child has to cancel its parent's turn, hence -90 about y.
    // The check uses an angle because a quaternion and its negative are the same rotation.
    child->rotation(Quaternion::identity());
    EXPECT_LT(Quaternion::Angle(child->localRotation(), Quaternion::Euler(0, -90, 0)), 0.01f);
}

TEST_F(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    child->localPosition({0, 0, 1});
    Transform* other = &GameObject::Create("Other")->transform();
    other->position({0, 5, 0});

    // The new parent is neither turned nor scaled, so keeping the world place only subtracts its
    // position: (12, 0, 0) - (0, 5, 0) = (12, -5, 0).
    child->SetParent(other, true);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->localPosition(), {12, -5, 0});
    EXPECT_EQ(child->parent(), other);
    EXPECT_EQ(parent->childCount(), 0);

    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {12, -5, 0});  // local values kept
    child->SetParent(nullptr);
    EXPECT_EQ(child->root(), child);
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
    Transform* t = &GameObject::Create("Car")->transform();
    t->rotation(Quaternion::Euler(0, 90, 0));
    t->Translate({0, 0, 1});  // own forward = world +x
    ExpectNear(t->position(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->position(), {1, 0, 1});

    t->Rotate({10, 0, 0});  // pitch about its own x (world -z)
    // A zero turn has to leave the pitch of 10 as it was.
    t->Rotate({0, 0, 0}, Space::World);
    EXPECT_NEAR(t->eulerAngles().x, 10, 0.01f);
    // A turn about world up adds to the existing heading, 90 + 90 = 180, and keeps the pitch.
    t->Rotate(Vector3::up(), 90, Space::World);
    ExpectNear(t->forward() * 1.0f, Quaternion::Euler(10, 180, 0) * Vector3::forward());

    t->position({0, 0, 0});
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
}

TEST_F(TransformTest, ChildrenAreOrderedAndFoundByPath) {
    Transform* b = &GameObject::Create("B", parent)->transform();
    Transform* light = &GameObject::Create("Light", b)->transform();
    EXPECT_EQ(parent->GetChild(0), child);
    // The fixture's child already holds index 0, so the new sibling gets 1. Moving it to the front
    // pushes the child to 1.
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->Find("B/Light"), light);
    // A path is followed from direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(parent->Find("Light"), nullptr);
    EXPECT_TRUE(light->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(light));
    // A cycle is refused.
    Log::Capture capture;
    // The light is a grandchild of this parent, so the move would close a loop. It has to leave
    // the hierarchy unchanged and log an error.
    parent->SetParent(light);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(capture.Contains("below itself", Log::Level::Error));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    child->SetParent(&off->transform());
    // The child's own active flag is never touched. The state follows its ancestors, so moving it
    // back is enough to make it active again.
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    child->SetParent(parent);
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
}

}  // namespace
