/*
 * Drives the frame loop, scene changes and the registries of systems and save hooks, all kept in
 * one Impl that the Core helpers also work on. Tick advances the clock, then runs starts, fixed
 * steps, updates, tasks, systems and destroys in a fixed order, and loads a requested scene last.
 * The inFrame flag separates work that may happen at once from work that must wait: Reset and a
 * nested Tick are refused inside a frame, while scene loads and the removal of system slots are
 * put off to its end.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/CoreInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

using detail::Core;

namespace {
// A physics step runs when the accumulated scaled time reaches its length within this slack,
// so frame times that add up to a whole number of steps give exactly that many steps.
constexpr double kStepSlack = 1e-7;

// Calls one hook on the components of one list. Hook and list are both template arguments, so each
// call in Tick must name a matching pair.
template <void (Component::*Hook)(), std::vector<Component*> Engine::Impl::*List>
void Dispatch(Engine::Impl& w, const char* hookName) {
    if (w.dispatchDirty)
        Core::RebuildDispatch();
    // The list is stable for the pass: objects created by a hook join at the next pass and,
    // not having started, would be skipped anyway; destroys only happen at the end of frame.
    const std::vector<Component*>& list = w.*List;
    // The size is taken once, before any hook runs, so the pass covers the entries present at its
    // start.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        const auto& s = c->state();
        // The flags are read right before each call, so a change made by an earlier hook in the
        // same pass already counts for the components after it.
        if (s.enabledCalled && s.started && !s.destroyRequested)
            detail::Guarded(hookName, &c->gameObject(), [&] { (c->*Hook)(); });
    }
}
}  // namespace

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    // Only capacity is set aside here; the lists stay empty until they are filled.
    for (auto* list :
         {&impl_->dispatchFixed, &impl_->dispatchUpdate, &impl_->dispatchLate, &impl_->dispatchGUI})
        list->reserve(256);
    impl_->pendingStart.reserve(64);
}

Engine::~Engine() = default;

Engine& Engine::Get() {
    static Engine* engine = new Engine();  // never destroyed: objects may outlive statics
    return *engine;
}

void Engine::Tick(double realDt) {
    Impl& w = *impl_;
    if (w.inFrame) {
        Log::Error("Engine::Tick called from inside a frame; ignored");
        return;
    }
    w.inFrame = true;
    detail::TimeState& t = detail::clock();
    // Written as a negated comparison so that NaN becomes 0 along with negative values. A frame of
    // zero length still runs its hooks.
    if (!(realDt > 0))
        realDt = 0;

    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(realDt);
    t.unscaledTime += realDt;
    // Any hold freezes scaled time whatever timeScale says, and leaves timeScale itself untouched
    // for when the holds are gone.
    const double scale = t.holds > 0 ? 0.0 : t.timeScale;
    // The cap applies to scaled time only. With a maximum of 0.25, a one-second frame at scale 1
    // adds 0.25 to time and the accumulator but a full second to unscaledTime; the other 0.75 is
    // dropped, which bounds the number of fixed steps to catch up.
    double scaled = std::min(realDt * scale, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    t.accumulator += scaled;

    // Most frames start nothing, run no task and destroy nothing: those calls are skipped.
    if (!w.pendingStart.empty())
        Core::RunPendingStarts();

    const double step = t.fixedDeltaTime;
    // Time short of a whole step stays for later frames: with a step of 0.02, an accumulator of
    // 0.05 runs two steps and keeps 0.01. A step taken within the slack leaves the accumulator
    // slightly below zero, so the borrowed time is paid back by the next frame.
    while (t.accumulator + kStepSlack >= step) {
        t.accumulator -= step;
        t.fixedTime += step;
        // Components created by the previous step are started here, since Dispatch passes over
        // those that have not started.
        if (!w.pendingStart.empty())
            Core::RunPendingStarts();
        t.inFixedTimeStep = true;
        Dispatch<&Component::FixedUpdate, &Engine::Impl::dispatchFixed>(w, "FixedUpdate");
        // Systems are walked by index with the size read again each round, because a callback may
        // add one and reallocate the vector. Slots emptied by RemoveSystem during the frame are
        // null and are skipped.
        for (std::size_t i = 0; i < w.systems.size(); ++i)
            if (w.systems[i])
                detail::Guarded("FixedStep", nullptr,
                                [&] { w.systems[i]->FixedStep(t.fixedDeltaTime); });
        t.inFixedTimeStep = false;
        // Checked after each step because a hook or system in that step may have paused the game.
        // Dropping the accumulator also means the skipped steps are not made up on resuming.
        if (t.timeScale == 0.0f || t.holds > 0) {
            // Pausing inside a step stops the remaining steps of this frame too.
            t.accumulator = 0;
            break;
        }
    }

    // Fixed steps may have created components too; starting them now lets them take part in this
    // frame's Update.
    if (!w.pendingStart.empty())
        Core::RunPendingStarts();
    Dispatch<&Component::Update, &Engine::Impl::dispatchUpdate>(w, "Update");
    if (!w.tasks.empty())
        w.tasks.ResumeUpdatePhase();
    Dispatch<&Component::LateUpdate, &Engine::Impl::dispatchLate>(w, "LateUpdate");
    // FrameUpdate receives unscaled time, so systems keep advancing while scaled time is paused.
    for (std::size_t i = 0; i < w.systems.size(); ++i)
        if (w.systems[i])
            detail::Guarded("FrameUpdate", nullptr,
                            [&] { w.systems[i]->FrameUpdate(t.unscaledDeltaTime); });
    Dispatch<&Component::OnGUI, &Engine::Impl::dispatchGUI>(w, "OnGUI");
    if (!w.tasks.empty())
        w.tasks.ResumeEndOfFramePhase();

    if (!w.pendingDestroyComponents.empty() || !w.pendingDestroyObjects.empty())
        Core::ProcessDestroys();
    // Null slots are squeezed out only now, when none of the frame's system loops is running and
    // indices may shift.
    if (w.systemsDirty) {
        std::erase(w.systems, nullptr);
        w.systemsDirty = false;
    }
    // Must be cleared before the load below: LoadSceneNow would otherwise see a running frame and
    // only queue the scene again.
    w.inFrame = false;
    if (w.pendingScene >= 0) {
        int scene = w.pendingScene;
        // Cleared before loading, so that a LoadScene call made by the new scene's builder is kept
        // for the end of the next frame.
        w.pendingScene = -1;
        LoadSceneNow(w.scenes[static_cast<std::size_t>(scene)].name);
    }
}

// The quit flag is tested before each frame, so a request made during a frame lets that frame
// finish, and one made earlier means no frame runs at all.
void Engine::RunFrames(int n, double realDt) {
    for (int i = 0; i < n && !quitRequested_; ++i)
        Tick(realDt);
}

void Engine::Reset() {
    Engine& e = Get();
    Impl& w = *e.impl_;
    if (w.inFrame) {
        Log::Error("Engine::Reset called from inside a frame; ignored");
        return;
    }
    // Several rounds: OnDestroy hooks may create objects of their own.
    for (int round = 0; round < 4 && !w.owned.empty(); ++round) {
        // The roots are gathered into a separate list, so the loop does not depend on the world's
        // own lists staying unchanged while objects are being destroyed.
        std::vector<GameObject*> roots = w.roots;
        roots.insert(roots.end(), w.assetRoots.begin(), w.assetRoots.end());
        for (GameObject* go : roots)
            Core::RequestDestroy(*go, true);
        Core::ProcessDestroys();
    }
    // If objects still remain after four rounds, they are let go by the clears below without
    // another destroy round. The limit keeps hooks that go on creating objects from looping
    // forever.
    w.tasks.Clear();
    w.owned.clear();
    w.sceneObjects.clear();
    w.roots.clear();
    w.assetRoots.clear();
    w.dispatchFixed.clear();
    w.dispatchUpdate.clear();
    w.dispatchLate.clear();
    w.dispatchGUI.clear();
    w.dispatchDirty = true;
    w.pendingStart.clear();
    w.pendingDestroyComponents.clear();
    w.pendingDestroyObjects.clear();
    w.batchDepth = 0;
    w.scenes.clear();
    w.activeScene = SceneInfo{};
    w.pendingScene = -1;
    w.sceneHandle = 1;
    detail::ResetTime();
    // Process-wide switches a previous case may have flipped: the logger back on, the local
    // clock back to the system's.
    Log::enabled(true);
    Clock::ClearNow();
    e.quitRequested_ = false;
    // Emptied slots go first because the OnReset loop below does not test for null.
    std::erase(w.systems, nullptr);
    w.systemsDirty = false;
    for (std::size_t i = 0; i < w.systems.size(); ++i)
        detail::Guarded("OnReset", nullptr, [&] { w.systems[i]->OnReset(); });
}

// An entry matching by either name or index is overwritten in its slot: registering (1, "B") after
// (1, "A") leaves only "B". Slots keep their positions, so a pendingScene already stored still
// points at a valid entry.
void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    for (auto& s : impl_->scenes)
        if (s.name == name || s.buildIndex == buildIndex) {
            s = {buildIndex, std::move(name), std::move(build)};
            return;
        }
    impl_->scenes.push_back({buildIndex, std::move(name), std::move(build)});
}

// Stores the position in the scenes vector, not the build index. A later request in the same frame
// replaces an earlier one, while an unknown index is logged and leaves the earlier request
// standing. Called between frames, it waits for the end of the next Tick.
void Engine::LoadScene(int buildIndex) {
    auto& scenes = impl_->scenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].buildIndex == buildIndex) {
            impl_->pendingScene = static_cast<int>(i);
            return;
        }
    Log::Error("LoadScene: no scene with index " + std::to_string(buildIndex));
}

void Engine::LoadScene(std::string_view name) {
    auto& scenes = impl_->scenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) {
            impl_->pendingScene = static_cast<int>(i);
            return;
        }
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
}

void Engine::LoadSceneNow(std::string_view name) {
    Impl& w = *impl_;
    if (w.inFrame) {
        Log::Warning("LoadSceneNow inside a frame; loading at the end of the frame instead");
        LoadScene(name);
        return;
    }
    auto it = std::find_if(w.scenes.begin(), w.scenes.end(),
                           [&](const detail::SceneEntry& s) { return s.name == name; });
    if (it == w.scenes.end()) {
        Log::Error("LoadSceneNow: no scene named '" + std::string(name) + "'");
        return;
    }
    // Copy: the builder may register scenes, which can move the entry.
    detail::SceneEntry scene = *it;

    // Save hooks run first, while the old scene's objects still exist, and systems hear of the
    // unloading before anything is destroyed.
    RunSaveHooks();
    for (std::size_t i = 0; i < w.systems.size(); ++i)
        if (w.systems[i])
            detail::Guarded("OnSceneUnloading", nullptr, [&] { w.systems[i]->OnSceneUnloading(); });
    // Only the flag on a root decides whether its hierarchy is kept. The list is copied because
    // destroying objects may change the original.
    std::vector<GameObject*> roots = w.roots;
    for (GameObject* go : roots)
        if (!go->state().keepOnLoad)
            Core::RequestDestroy(*go, false);
    Core::ProcessDestroys();

    w.activeScene = SceneInfo{scene.buildIndex, scene.name};
    w.sceneHandle += 1;
    for (std::size_t i = 0; i < w.systems.size(); ++i)
        if (w.systems[i])
            detail::Guarded("OnSceneBuilding", nullptr,
                            [&] { w.systems[i]->OnSceneBuilding(w.activeScene); });
    // Declared after the teardown and before the builder, so it closes when the function returns.
    // An exception in the builder is caught by Guarded, and the objects built up to then still get
    // their hooks when the batch ends.
    BuildBatch batch;
    if (scene.build)
        detail::Guarded("Scene builder", nullptr, scene.build);
}

// Setting the current value again returns early, so repeated calls neither raise the count nor
// force the lists to be rebuilt.
void Engine::looksShown(bool on) {
    if (on == looksShown_)
        return;
    looksShown_ = on;
    if (on)
        ++looksShownCount_;
    impl_->dispatchDirty = true;  // the look components leave or join the frame's lists
}

const SceneInfo& Engine::activeScene() const {
    return impl_->activeScene;
}

bool Engine::IsSceneRegistered(std::string_view name) const {
    return std::any_of(impl_->scenes.begin(), impl_->scenes.end(),
                       [&](const detail::SceneEntry& s) { return s.name == name; });
}

// A system already in the list is not added twice, which would double its callbacks. The bare
// pointer is stored, so the system has to stay alive until it is removed.
void Engine::AddSystem(System* system) {
    if (!system)
        return;
    auto& list = impl_->systems;
    if (std::find(list.begin(), list.end(), system) == list.end())
        list.push_back(system);
}

void Engine::RemoveSystem(System* system) {
    auto& list = impl_->systems;
    auto it = std::find(list.begin(), list.end(), system);
    if (it == list.end())
        return;
    // Null the slot: the frame loop may be iterating the list right now.
    *it = nullptr;
    impl_->systemsDirty = true;
    if (!impl_->inFrame) {
        std::erase(list, nullptr);
        impl_->systemsDirty = false;
    }
}

// Ids come from a rising counter and are not reused after a removal, so an old id cannot hit a
// newer hook.
int Engine::AddSaveHook(std::function<void()> hook) {
    int id = impl_->nextSaveHookId++;
    impl_->saveHooks.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveSaveHook(int id) {
    std::erase_if(impl_->saveHooks, [id](const auto& h) { return h.first == id; });
}

void Engine::RunSaveHooks() {
    // Copy: a hook may add or remove hooks.
    auto hooks = impl_->saveHooks;
    // Because of the copy, a hook removed by an earlier one still runs this time, and one added
    // now waits for the next call.
    for (auto& [id, hook] : hooks)
        if (hook)
            detail::Guarded("Save hook", nullptr, hook);
}

Engine::BuildBatch::BuildBatch() {
    Core::world().batchDepth += 1;
}

// Batches nest by count: a batch opened inside a scene load takes the depth from 1 to 2 and back
// to 1 without syncing, and the load's own end brings it to 0 and syncs everything once.
Engine::BuildBatch::~BuildBatch() {
    Engine::Impl& w = Core::world();
    if (--w.batchDepth == 0)
        Core::SyncAll();
}

void Engine::ShiftSceneOrigin(Vector3 offset) {
    // Only objects without a parent are moved. Children hold positions relative to their parent
    // and follow it; shifting them as well would move them twice. For a root, the local position
    // is the world position.
    for (GameObject* go : sceneObjects()) {
        if (!go->alive() || go->state().keepOnLoad || go->state().isAsset ||
            go->transform().parent())
            continue;
        go->transform().localPosition(go->transform().localPosition() + offset);
    }
}

const std::vector<GameObject*>& Engine::sceneObjects() const {
    return impl_->sceneObjects;
}

}  // namespace engine
