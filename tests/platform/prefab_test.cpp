// Templates: instances, read-only copies and shared materials.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

using namespace engine;
using enginetest::HookRecorder;
using enginetest::Journal;

namespace {

// A small car template is built by a callback: a root with a Body child one unit up, a recorder on
// each that writes hook calls to the journal, and a renderer using the fixture's one material. The
// tests either instantiate the template or read its asset copy, then check poses, hook order,
// material sharing and the number of builds. Every test starts and ends with an engine reset.
class PrefabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        body = std::make_shared<Material>("PlayShare", Color::red());
        car = std::make_shared<Prefab>("Car", [this](GameObject& root) {
            root.AddComponent<HookRecorder>(&journal, "car");
            GameObject* b = GameObject::Create("Body", &root.transform());
            b->transform().localPosition({0, 1, 0});
            b->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), body);
            b->AddComponent<HookRecorder>(&journal, "body");
            ++builds;
        });
    }
    // The recorders hold the journal's address, so the world is torn down here, while the
    // fixture's fields still exist.
    void TearDown() override { Engine::Reset(); }
    Journal journal;
    MaterialPtr body;
    std::shared_ptr<Prefab> car;
    int builds = 0;
};

TEST_F(PrefabTest, InstantiatesAtAPositionWithHooksAfterTheWholeBuild) {
    GameObject* a = car->Instantiate({5, 0, 20}, Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(a->name(), "Car");
    Transform* bodyT = a->transform().Find("Body");
    ASSERT_NE(bodyT, nullptr);
    EXPECT_NEAR(bodyT->position().x, 5, 1e-4f);
    EXPECT_NEAR(bodyT->position().y, 1, 1e-4f);
    EXPECT_NEAR(a->transform().forward().z, -1, 1e-4f);
    // Awake and OnEnable run back to back for one object before the next, root before child,
    // rather than all Awakes first.
    std::vector<std::string> expected = {"car:Awake", "car:OnEnable", "body:Awake",
                                         "body:OnEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PrefabTest, InstantiatesUnderAParent) {
    Transform* mount = &GameObject::Create("Mount")->transform();
    mount->position({0, 0, 100});
    GameObject* a = car->Instantiate(mount);
    EXPECT_EQ(a->transform().parent(), mount);
    EXPECT_NEAR(a->transform().position().z, 100, 1e-4f);
    // A position given along with a parent is in world space: the local z becomes 3 - 100 = -97.
    // Without one, the instance sits at the parent's own place.
    GameObject* b = car->Instantiate({1, 2, 3}, Quaternion::identity(), mount);
    EXPECT_NEAR(b->transform().position().z, 3, 1e-4f);
    EXPECT_NEAR(b->transform().localPosition().z, -97, 1e-4f);
    EXPECT_EQ(mount->childCount(), 2);
}

TEST_F(PrefabTest, AssetIsBuiltOnceInactiveAndHiddenFromTheScene) {
    GameObject& copy = car->asset();
    GameObject& again = car->asset();
    EXPECT_EQ(&copy, &again);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_TRUE(copy.state().isAsset);
    EXPECT_TRUE(journal.empty());  // no hooks on the read-only copy
    EXPECT_TRUE(Engine::Get().sceneObjects().empty());
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
    // Passing true includes inactive objects, so a null here shows that the copy is hidden as an
    // asset, not merely inactive.
    EXPECT_EQ(FindObjectOfType<HookRecorder>(true), nullptr);
    // Reading the template: the body colour.
    auto* renderer = copy.GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color::red());
    // Activating the copy has no effect on activeInHierarchy, so reading code cannot bring the
    // template to life by accident.
    copy.SetActive(true);
    EXPECT_FALSE(copy.activeInHierarchy());
}

TEST_F(PrefabTest, PaintingTheSharedMaterialShowsOnEveryInstanceAndTheTemplate) {
    GameObject* a = car->Instantiate();
    GameObject* b = car->Instantiate();
    // Painted through the template's renderer, yet both instances change, because all three point
    // to the same Material.
    car->asset().GetComponentInChildren<MeshRenderer>(true)->sharedMaterial()->color(Color::blue());
    for (GameObject* go : {a, b, &car->asset()})
        EXPECT_EQ(go->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial()->color(),
                  Color::blue());
}

TEST_F(PrefabTest, AssetSurvivesSceneLoadsAndIsRebuiltAfterReset) {
    Engine::Get().RegisterScene(0, "Garage", [] { GameObject::Create("Menu"); });
    GameObject& copy = car->asset();
    // Turns false once its object is gone, so it can be tested after the reset, when copy no
    // longer refers to a live object.
    Ref<GameObject> ref(&copy);
    Engine::Get().LoadSceneNow("Garage");
    Engine::Get().LoadSceneNow("Garage");
    EXPECT_TRUE(ref);
    Engine::Reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(car->asset().name(), "Car");
    // One build before the reset and one after; the scene loads between them added none.
    EXPECT_EQ(builds, 2);
}

}  // namespace
