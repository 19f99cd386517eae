// Scene loads, kept objects, save hooks, systems and Reset.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;
using enginetest::HookRecorder;
using enginetest::Journal;

namespace {

// Scene builders, the save hook and the HookRecorder components all write to one journal, so a
// single list shows their order relative to each other.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        Engine& e = Engine::Get();
        e.RegisterScene(0, "Garage", [this] {
            journal.push_back("build Garage");
            GameObject::Create("Menu")->AddComponent<HookRecorder>(&journal, "menu");
        });
        e.RegisterScene(1, "Play0", [this] {
            journal.push_back("build Play0");
            GameObject::Create("Road")->AddComponent<HookRecorder>(&journal, "road");
        });
        hook = e.AddSaveHook([this] { journal.push_back("save"); });
    }
    void TearDown() override {
        // The hook and the scene builders point into this fixture, and Reset destroys recorders
        // that may still write to the journal, so both calls have to run while the fixture is
        // alive.
        Engine::Get().RemoveSaveHook(hook);
        Engine::Reset();
    }
    Journal journal;
    // The id that AddSaveHook returned, needed to remove the hook again.
    int hook = 0;
};

TEST_F(SceneTest, LoadTearsDownWhatIsNotKeptAfterSavingThenBuilds) {
    Engine& e = Engine::Get();
    e.LoadSceneNow("Garage");
    GameObject* kept = GameObject::Create("SDKMgr");
    kept->AddComponent<HookRecorder>(&journal, "kept");
    DontDestroyOnLoad(kept);
    // Lets the first frame pass and then empties the journal, so that only the scene change is
    // compared below.
    e.RunFrames(1);
    journal.clear();

    e.LoadScene(1);
    EXPECT_EQ(e.activeScene().name, "Garage");  // deferred to the end of the frame
    // Per-frame hooks would otherwise mix with the load entries during the coming Tick.
    for (auto* rec : FindObjectsOfType<HookRecorder>())
        rec->recordFrameHooks = false;
    e.Tick(1.0 / 60.0);
    // Saving comes first, while the old scene's objects still exist, then the teardown, then the
    // build. The kept object has no entry because it is neither disabled nor destroyed.
    std::vector<std::string> expected = {"save",        "menu:OnDisable", "menu:OnDestroy",
                                         "build Play0", "road:Awake",     "road:OnEnable"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(e.activeScene().name, "Play0");
    EXPECT_EQ(e.activeScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    EXPECT_NE(GameObject::Find("SDKMgr"), nullptr);
    EXPECT_NE(GameObject::Find("Road"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAreReportedAndIgnored) {
    Log::Capture capture;
    Engine::Get().LoadSceneNow("Garage");
    Engine::Get().LoadScene("Nowhere");
    Engine::Get().LoadScene(42);
    Engine::Get().Tick(1.0 / 60.0);
    EXPECT_EQ(Engine::Get().activeScene().name, "Garage");
    // One error for the unknown name and one for the unknown index 42.
    EXPECT_EQ(capture.Count(Log::Level::Error), 2u);
    EXPECT_TRUE(Engine::Get().IsSceneRegistered("Play0"));
    EXPECT_FALSE(Engine::Get().IsSceneRegistered("Nowhere"));
}

TEST_F(SceneTest, SystemsHearAboutComponentsAndSceneUnloads) {
    struct Probe : System {
        int enabled = 0, disabled = 0, unloads = 0, resets = 0;
        void OnComponentEnabled(Component&) override { ++enabled; }
        void OnComponentDisabled(Component&) override { ++disabled; }
        void OnSceneUnloading() override { ++unloads; }
        void OnReset() override { ++resets; }
    } probe;
    Engine& e = Engine::Get();
    e.AddSystem(&probe);
    e.LoadSceneNow("Garage");
    EXPECT_EQ(probe.enabled, 1);
    GameObject* menu = GameObject::Find("Menu");
    auto* rec = menu->GetComponent<HookRecorder>();
    rec->enabled(false);
    rec->enabled(true);
    // Building the scene enabled the recorder once; switching it off and on and then deactivating
    // its object brings both counts to 2.
    menu->SetActive(false);
    EXPECT_EQ(probe.enabled, 2);
    EXPECT_EQ(probe.disabled, 2);
    menu->SetActive(true);
    // Taken as a baseline, because the first load may have reported an unload as well.
    int unloadsBefore = probe.unloads;
    e.LoadSceneNow("Play0");
    EXPECT_EQ(probe.unloads, unloadsBefore + 1);
    EXPECT_EQ(probe.disabled, 3);  // torn down with the scene
    EXPECT_EQ(probe.enabled, 4);   // menu back on, then the road
    Engine::Reset();
    EXPECT_EQ(probe.resets, 1);
    EXPECT_EQ(probe.disabled, 4);
    // The probe is a local variable, so the engine must let go of it before it goes out of scope
    // and before TearDown resets again.
    e.RemoveSystem(&probe);
}

TEST_F(SceneTest, ResetDestroysEverythingIncludingKeptObjects) {
    Engine& e = Engine::Get();
    e.LoadSceneNow("Garage");
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> ref(kept);
    // Moves the frame count off zero, so that the check for 0 below means something.
    e.RunFrames(10);
    Engine::Reset();
    EXPECT_FALSE(ref);
    // Reset clears the engine in place, so the reference taken earlier still works. A build index
    // of -1 stands for no active scene.
    EXPECT_TRUE(e.sceneObjects().empty());
    EXPECT_EQ(e.activeScene().buildIndex, -1);
    EXPECT_FALSE(e.IsSceneRegistered("Garage"));
    EXPECT_EQ(Time::frameCount(), 0);
}

// No scene is loaded, so the hook's entry is the only one.
TEST_F(SceneTest, RunSaveHooksOnCleanExit) {
    Engine::Get().RunSaveHooks();
    EXPECT_EQ(journal, std::vector<std::string>{"save"});
}

}  // namespace
