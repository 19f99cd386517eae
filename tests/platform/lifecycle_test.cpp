// Hook order and delivery rules of scene objects and components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "HookRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace engine;
using enginetest::HookRecorder;
using enginetest::Journal;
using ::testing::ElementsAre;

namespace {

// One physics step per frame keeps the journals short and exact.
constexpr double kFrame = 0.02;

// Engine state is process-wide, so it is reset on both sides of a test and no object or system
// carries over to the next. TearDown runs before the fixture's members are destroyed, so recorders
// still present when Reset runs hold a valid pointer to the journal.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    Journal journal;
};

// No BuildBatch is open here, so AddComponent itself delivers Awake and OnEnable before it
// returns. Start is left for the frame loop, which calls it ahead of the first FixedUpdate, not
// just ahead of Update.
TEST_F(Lifecycle, ActiveObjectGetsAwakeEnableAtOnceAndStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<HookRecorder>(&journal, "a");
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    journal.clear();
    Engine::Get().Tick(0.02);  // exactly one physics step
    EXPECT_THAT(journal,
                ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnGUI"));
    journal.clear();
    // The second frame has the same hooks minus Start, which shows that Start is spent after one
    // delivery.
    Engine::Get().Tick(0.02);
    EXPECT_THAT(journal, ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnGUI"));
    EXPECT_EQ(rec->updates, 2);
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilActivated) {
    GameObject* go = GameObject::Create("A");
    // Switching the object off before the component is added matters: on an active object
    // AddComponent would deliver Awake straight away.
    go->SetActive(false);
    go->AddComponent<HookRecorder>(&journal, "a");
    Engine::Get().RunFrames(3, kFrame);
    EXPECT_TRUE(journal.empty());

    go->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    journal.clear();
    // Off and on again with no frame in between. The component has not had its Start yet, and the
    // toggle must neither lose it nor repeat Awake.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnEnable"));  // Awake only once
    journal.clear();
    Engine::Get().Tick(kFrame);
    // Start was still owed from the first activation, so it leads the first frame that runs with
    // the object active.
    EXPECT_EQ(journal.front(), "a:Start");
}

// An object counts as active only if its own flag and those of the objects above it are on. Hooks
// follow that combined state, while activeSelf reports just the object's own flag.
TEST_F(Lifecycle, ParentActiveFlagGovernsChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<HookRecorder>(&journal, "c");
    // Drops the Awake and OnEnable of the setup, so the checks below see only what the flag
    // changes cause.
    journal.clear();

    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_THAT(journal, ElementsAre("c:OnDisable"));

    journal.clear();
    // The child is already inactive through its parent, so turning its own flag off changes
    // nothing in effect and gives no second OnDisable. The empty journal below covers both this
    // call and the parent's return.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(journal.empty());  // the child itself is still off
    child->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c:OnEnable"));
}

TEST_F(Lifecycle, DisabledComponentGetsAwakeButNoEnableOrUpdates) {
    GameObject* go = GameObject::Create("A");
    HookRecorder* rec;
    {
        // The batch holds the hooks back until its scope closes. Without it AddComponent would
        // deliver OnEnable before the next statement could disable the component.
        Engine::BuildBatch batch;
        rec = go->AddComponent<HookRecorder>(&journal, "a");
        rec->enabled(false);
    }
    // Awake depends on the object being active, not on the component being enabled, so it arrives
    // when the batch closes while OnEnable does not.
    EXPECT_THAT(journal, ElementsAre("a:Awake"));
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_EQ(rec->updates, 0);
    rec->enabled(true);
    Engine::Get().Tick(kFrame);
    // The journal was not cleared, so it still opens with the Awake from the batch. OnEnable comes
    // from the enabled(true) call, and the rest from the single frame after it.
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate",
                                     "a:Update", "a:LateUpdate", "a:OnGUI"));
}

// Hooks wait for the outermost batch, then go out parent before child and root by root. Each
// object gets its Awake and OnEnable together before the next object gets either.
TEST_F(Lifecycle, BatchDefersHooksAndDeliversInHierarchyOrder) {
    {
        Engine::BuildBatch outer;
        GameObject* root = GameObject::Create("R");
        GameObject* child = GameObject::Create("C", &root->transform());
        // The child's recorder is added before the root's on purpose: delivery in order of adding
        // would put c ahead of r.
        child->AddComponent<HookRecorder>(&journal, "c");
        root->AddComponent<HookRecorder>(&journal, "r");
        GameObject* second = GameObject::Create("S");
        second->AddComponent<HookRecorder>(&journal, "s");
        {
            // Closing a nested batch must not release the hooks the outer one still holds, which
            // the empty journal after this scope confirms.
            Engine::BuildBatch inner;
            GameObject::Create("Off")->SetActive(false);
        }
        EXPECT_TRUE(journal.empty());
        // Objects can be found by name while the batch is open, even though their hooks have not
        // run.
        GameObject* off = GameObject::Find("S");
        ASSERT_NE(off, nullptr);
    }
    EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "c:Awake", "c:OnEnable", "s:Awake",
                                     "s:OnEnable"));
}

// The frame loop walks the tree depth first: A, then its child A1, then B. Creation order would
// give A, B, A1.
TEST_F(Lifecycle, FrameHooksFollowHierarchyOrderNotCreationOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* a1 = GameObject::Create("A1", &a->transform());
    // Recorders are added in the order b, a1, a, which differs from the expected order as well, so
    // the order of adding components cannot pass by accident.
    for (auto [go, label] : {std::pair{b, "b"}, std::pair{a1, "a1"}, std::pair{a, "a"}})
        go->AddComponent<HookRecorder>(&journal, label);
    // Uses up the Start calls, so the frames recorded below hold only the repeating hooks.
    Engine::Get().Tick(kFrame);  // starts
    journal.clear();
    Engine::Get().Tick(kFrame);
    std::vector<std::string> updates;
    for (auto& line : journal)
        if (line.ends_with(":Update"))
            updates.push_back(line);
    EXPECT_THAT(updates, ElementsAre("a:Update", "a1:Update", "b:Update"));
    // Sibling order changes the order too.
    b->transform().SetAsFirstSibling();
    journal.clear();
    Engine::Get().Tick(kFrame);
    // B now precedes A among the roots. FixedUpdate is the first hook of a frame with a physics
    // step, so B's must be the very first line.
    EXPECT_EQ(journal.front(), "b:FixedUpdate");
}

// Destroy only marks its target. The object stays readable for the rest of the frame, gets no
// further frame hooks, and is torn down with its children at the end, after which Ref handles to
// it and its components test false.
TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsReadNullAfter) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", &go->transform());
    child->AddComponent<HookRecorder>(&journal, "child");
    auto* rec = go->AddComponent<HookRecorder>(&journal, "a");
    Ref<GameObject> ref(go);
    Ref<HookRecorder> recRef(rec);
    Engine::Get().Tick(kFrame);
    journal.clear();

    // Does nothing until a victim is set, then destroys it once and clears the pointer, which
    // would dangle after the end of the frame.
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool sawVictimAlive = false;
        void Update() override {
            if (victim) {
                Destroy(victim);
                // Reading the victim right after Destroy relies on the deferral: its memory must
                // outlive this Update.
                sawVictimAlive = victim->alive();
                victim = nullptr;
            }
        }
    };
    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    // The victim is still null, so this frame only gets the killer's Start out of the way.
    Engine::Get().Tick(kFrame);  // killer starts
    killer->victim = go;
    journal.clear();
    Engine::Get().Tick(kFrame);
    EXPECT_TRUE(killer->sawVictimAlive);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    // The victim ran its hooks before the killer's Update (hierarchy order), then no more hooks
    // until the teardown at the end of the frame.
    EXPECT_THAT(journal,
                ElementsAre("a:FixedUpdate", "child:FixedUpdate", "a:Update", "child:Update",
                            "a:OnDisable", "child:OnDisable", "a:OnDestroy", "child:OnDestroy"));
    // The child went with its parent, though only the parent was passed to Destroy.
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // The one object left is the killer's own.
    EXPECT_EQ(Engine::Get().sceneObjects().size(), 1u);
}

// An object made inside Update gets Awake and OnEnable at once, but joins the frame loop only in
// the next frame. That is why the first journal has no LateUpdate or OnGUI for it, although those
// phases come after Update.
TEST_F(Lifecycle, ObjectsCreatedDuringAHookStartTheNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        int spawned = 0;
        void Update() override {
            // Spawns in the first Update only; a second recorder would add its own lines to the
            // next frame's journal.
            if (spawned++ == 0)
                GameObject::Create("New")->AddComponent<HookRecorder>(journal, "new");
        }
    };
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    // Setting the pointer after AddComponent is early enough, since only Update uses it and no
    // frame has run yet.
    spawner->journal = &journal;
    Engine::Get().Tick(kFrame);
    EXPECT_THAT(journal, ElementsAre("new:Awake", "new:OnEnable"));
    journal.clear();
    Engine::Get().Tick(kFrame);
    EXPECT_THAT(journal, ElementsAre("new:Start", "new:FixedUpdate", "new:Update", "new:LateUpdate",
                                     "new:OnGUI"));
}

// In the first frame the first Purger marks all five objects and creates one "Late". The other
// four, already marked, get no Update and so add nothing. From then on the newest "Late" destroys
// itself and leaves one successor per frame, hence a single object after five frames.
TEST_F(Lifecycle, DestroyingEveryoneFromInsideAHookIsSafe) {
    struct Purger : Component {
        void Update() override {
            for (GameObject* go : Engine::Get().sceneObjects())
                Destroy(go);
            // Created after the loop, so the newcomer is not among the objects just marked and
            // survives the end of this frame.
            GameObject::Create("Late")->AddComponent<Purger>();
        }
    };
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("P" + std::to_string(i));
        go->AddComponent<Purger>();
        go->AddComponent<HookRecorder>(&journal, "p");
    }
    Engine::Get().RunFrames(5, kFrame);
    EXPECT_EQ(Engine::Get().sceneObjects().size(), 1u);
}

// The component was marked before any frame ran, so it never gets Start or a frame hook, only
// OnDisable and OnDestroy when the frame ends.
TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<HookRecorder>(&journal, "a");
    journal.clear();
    Destroy(rec);
    EXPECT_NE(go->GetComponent<HookRecorder>(), nullptr);  // still there until frame end
    Engine::Get().Tick(kFrame);
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(go->GetComponent<HookRecorder>(), nullptr);
    EXPECT_TRUE(go->alive());
}

// OnDestroy is the counterpart of Awake: a component whose object was never active had no Awake,
// so its teardown is silent.
TEST_F(Lifecycle, NeverAwokenComponentGetsNoDestroyHook) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<HookRecorder>(&journal, "a");
    Destroy(go);
    Engine::Get().Tick(kFrame);
    EXPECT_TRUE(journal.empty());
}

// Start stays pending while the object is off and comes once it is back in a running frame. Of the
// four frames only the last two count as updates.
TEST_F(Lifecycle, DeactivatedBeforeStartStartsOnlyWhenBackAndUpdated) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<HookRecorder>(&journal, "a");
    go->SetActive(false);
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Start"), 0);
    go->SetActive(true);
    Engine::Get().RunFrames(2, kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Start"), 1);
    EXPECT_EQ(rec->updates, 2);
}

// A bare name matches at any depth, while a path with slashes is followed level by level.
TEST_F(Lifecycle, FindsObjectsByNamePathTagAndType) {
    GameObject* car = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Body", &car->transform());
    GameObject* light = GameObject::Create("Light", &body->transform());
    light->tag("Player");
    light->AddComponent<HookRecorder>(&journal, "l");
    EXPECT_EQ(GameObject::Find("Car/Body/Light"), light);
    EXPECT_EQ(GameObject::Find("Light"), light);
    EXPECT_EQ(car->transform().Find("Body/Light"), &light->transform());
    EXPECT_EQ(car->transform().Find("Body/Nope"), nullptr);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Player"), ElementsAre(light));
    EXPECT_EQ(FindObjectOfType<HookRecorder>(), light->GetComponent<HookRecorder>());
    EXPECT_EQ(car->GetComponentInChildren<HookRecorder>(), light->GetComponent<HookRecorder>());
    // The search upward begins at the object itself, so Light's own Transform is returned, not
    // Body's.
    EXPECT_EQ(light->GetComponentInParent<Transform>(), &light->transform());

    // Only Body's own flag changes, yet Light below it drops out of the default searches. Passing
    // true brings inactive objects back into the result.
    body->SetActive(false);
    EXPECT_EQ(GameObject::Find("Light"), nullptr);
    EXPECT_EQ(FindObjectOfType<HookRecorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<HookRecorder>(true), nullptr);
    EXPECT_EQ(car->GetComponentInChildren<HookRecorder>(), nullptr);
    EXPECT_NE(car->GetComponentInChildren<HookRecorder>(true), nullptr);
    // Transform::Find sees inactive children.
    EXPECT_EQ(car->transform().Find("Body/Light"), &light->transform());
}

}  // namespace

namespace {

struct OnlySteps : Component {
    void FixedUpdate() override {}
};
// Overrides Update itself and inherits FixedUpdate from OnlySteps, so its mask must also hold
// hooks overridden further up the class chain.
struct StepsAndFrames : OnlySteps {
    void Update() override {}
};
class HiddenHook : public Component {
  private:
    void LateUpdate() override {}
};

TEST(HookMask, FrameLoopCallsOnlyTheHooksATypeOverrides) {
    EXPECT_EQ(detail::HookMaskOf<Component>(), 0u);
    EXPECT_EQ(detail::HookMaskOf<OnlySteps>(), unsigned(Component::kFixedUpdate));
    EXPECT_EQ(detail::HookMaskOf<StepsAndFrames>(),
              unsigned(Component::kFixedUpdate | Component::kUpdate));
    // A hook overridden out of public view cannot be seen, so it is assumed used.
    EXPECT_EQ(detail::HookMaskOf<HiddenHook>() & Component::kLateUpdate,
              unsigned(Component::kLateUpdate));
    EXPECT_EQ(detail::HookMaskOf<HookRecorder>(), unsigned(Component::kAllHooks));

    Engine::Reset();
    auto* steps = GameObject::Create("A")->AddComponent<StepsAndFrames>();
    // The mask a live component carries must match the one worked out from its type.
    EXPECT_EQ(steps->hookMask(), unsigned(Component::kFixedUpdate | Component::kUpdate));
}

// A look's hooks only change what is drawn; an ordinary component beside it counts frames.
struct Look : Component {
    // Marks the type as draw-only, which adds kDrawOnly to its hook mask. Counts lacks the flag
    // and so keeps running while looks are hidden.
    static constexpr bool kOnlyLooks = true;
    int frames = 0, lates = 0;
    void Update() override { ++frames; }
    void LateUpdate() override { ++lates; }
};
struct Counts : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

TEST(HookMask, LooksTakeNoFrameHooksWhileNobodySeesTheScene) {
    EXPECT_EQ(detail::HookMaskOf<Look>(),
              unsigned(Component::kUpdate | Component::kLateUpdate | Component::kDrawOnly));
    Engine::Reset();
    Engine& e = Engine::Get();
    // The switch lives in the engine, so a guard turns looks back on when the test ends, whichever
    // way it leaves the scope.
    struct ShowAgain {
        ~ShowAgain() { Engine::Get().looksShown(true); }
    } showAgain;
    GameObject* car = GameObject::Create("Car");
    auto* look = car->AddComponent<Look>();
    auto* counts = car->AddComponent<Counts>();
    e.RunFrames(2, kFrame);
    // Only growth from this baseline is compared, so the test does not depend on where the counter
    // starts.
    const unsigned shownBefore = e.looksShownCount();

    struct Phase {
        bool shown;
        int frames;
    };
    // Hidden twice over (the second switch changes nothing), shown, hidden, shown: the look
    // runs exactly in the frames someone sees; the ordinary component runs in every frame.
    const Phase phases[] = {{false, 3}, {false, 2}, {true, 4}, {false, 1}, {true, 2}};
    // Both start at 2 for the two frames already run. Through the phases all goes 5, 7, 11, 12, 14
    // and seen goes 2, 2, 6, 6, 8, while comebacks ends at 2.
    int seen = 2, all = 2;
    unsigned comebacks = 0;
    bool wasShown = true;
    for (const Phase& p : phases) {
        e.looksShown(p.shown);
        // Counts only a change from hidden to shown; repeating the current state must not raise
        // the engine's counter.
        comebacks += p.shown && !wasShown ? 1 : 0;
        wasShown = p.shown;
        // A look added while hidden waits like the others.
        car->AddComponent<Look>();
        e.RunFrames(p.frames, kFrame);
        all += p.frames;
        seen += p.shown ? p.frames : 0;
        EXPECT_EQ(e.looksShown(), p.shown);
        EXPECT_EQ(look->frames, seen);
        EXPECT_EQ(look->lates, seen);
        EXPECT_EQ(counts->frames, all);
        EXPECT_EQ(e.looksShownCount() - shownBefore, comebacks);
    }
    // Every look added on the way runs once shown.
    const int before = look->frames;
    e.RunFrames(1, kFrame);
    EXPECT_EQ(look->frames, before + 1);
    for (Look* l : car->GetComponents<Look>())
        EXPECT_GT(l->frames, 0);
    Engine::Reset();
}

}  // namespace

namespace {

// State changes made from inside a hook must settle before the outer call returns: here an Awake
// spawns a child whose OnEnable disables itself again.
TEST_F(Lifecycle, HooksThatToggleStateAgainNestCleanly) {
    struct Counter : System {
        int enabled = 0, disabled = 0;
        void OnComponentEnabled(Component&) override { ++enabled; }
        void OnComponentDisabled(Component&) override { ++disabled; }
    } counter;
    Engine::Get().AddSystem(&counter);
    struct SelfDisabling : Component {
        // Runs the whole disable path while the enable of the same component is still being
        // delivered.
        void OnEnable() override { enabled(false); }
    };
    struct SpawnsInAwake : Component {
        GameObject* spawned = nullptr;
        void Awake() override {
            spawned = GameObject::Create("Spawned", &transform());
            spawned->AddComponent<SelfDisabling>();
        }
    };
    auto* spawner = GameObject::Create("Root")->AddComponent<SpawnsInAwake>();
    ASSERT_NE(spawner->spawned, nullptr);
    auto* child = spawner->spawned->GetComponent<SelfDisabling>();
    EXPECT_FALSE(child->enabled());
    // The nested disable must also clear the record of a delivered OnEnable, or the component
    // would count as enabled while it is off.
    EXPECT_FALSE(child->state().enabledCalled);
    EXPECT_EQ(counter.enabled, 2);  // spawner, then the child briefly
    EXPECT_EQ(counter.disabled, 1);
    Engine::Get().RunFrames(2, kFrame);
    // The counter is a local that the engine knows by pointer. TearDown's Reset runs only after it
    // is gone, so it has to be unregistered here.
    Engine::Get().RemoveSystem(&counter);
}

}  // namespace

namespace {

// Pending Start calls are delivered before each physics step, not once per frame. Police stands
// ahead of Race in the hierarchy but is off when the first step begins, so it joins in the second,
// with its Start first.
TEST_F(Lifecycle, ObjectSwitchedOnInAPhysicsStepStartsBeforeTheNextStep) {
    struct Police : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { log->push_back("police start"); }
        void FixedUpdate() override { log->push_back("police step"); }
    };
    struct Race : Component {
        std::vector<std::string>* log = nullptr;
        GameObject* police = nullptr;
        void FixedUpdate() override {
            log->push_back("race step");
            if (!police->activeSelf())
                police->SetActive(true);
        }
    };
    std::vector<std::string> log;
    GameObject* police = GameObject::Create("Police");
    // Off before its component is added, so no hook can run before the log pointer is set.
    police->SetActive(false);
    police->AddComponent<Police>()->log = &log;
    auto* race = GameObject::Create("Race")->AddComponent<Race>();
    race->log = &log;
    race->police = police;
    Engine::Get().Tick(0.04);  // two steps in one frame
    std::vector<std::string> expected = {"race step", "police start", "police step", "race step"};
    EXPECT_EQ(log, expected);
}

}  // namespace

namespace {

// An exception in a hook is caught and logged with the hook and object name. It neither disables
// the component nor stops the others.
TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void Awake() override { throw std::runtime_error("no wheels"); }
        void Update() override { throw std::runtime_error("bad update"); }
    };
    // Opened before the objects are created, because the Awake error is logged inside
    // AddComponent.
    Log::Capture capture;
    GameObject::Create("Broken")->AddComponent<Faulty>();
    // Comes after "Broken" in the hierarchy, so its updates prove that the loop carries on past
    // the throw.
    auto* rec = GameObject::Create("Fine")->AddComponent<HookRecorder>(&journal, "fine");
    Engine::Get().RunFrames(3, kFrame);
    EXPECT_EQ(rec->updates, 3);
    EXPECT_TRUE(capture.Contains("Awake of 'Broken' failed: no wheels", Log::Level::Error));
    EXPECT_TRUE(capture.Contains("Update of 'Broken' failed: bad update", Log::Level::Error));
    EXPECT_EQ(capture.Count(Log::Level::Error), 4u);  // Awake once, Update each frame
}

}  // namespace
