#pragma once
// Engine internals shared by the core's translation units (not for game code): the world's
// object lists, the hook synchroniser, the clock and the task scheduler.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace engine::detail {

// Reports an exception that escaped a hook, a system or a scene builder; the frame goes on
// with the next receiver, as one faulty component must not stop the game.
void ReportFailure(const char* where, const std::string& who, const char* what);

// Runs `call`; an exception is logged with `where` and the object's name and swallowed.
template <class F>
void Guarded(const char* where, const GameObject* owner, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportFailure(where, owner ? owner->name() : std::string(), e.what());
    } catch (...) {
        ReportFailure(where, owner ? owner->name() : std::string(), "unknown exception");
    }
}

// The clock as the frame loop advances it (read by Time:: and the awaitables).
struct TimeState {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333f;
    float timeScale = 1.0f;
    int holds = 0;  // while above 0 game time stands still whatever the time scale says
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;          // scaled game time
    double unscaledTime = 0;  // real time
    double fixedTime = 0;
    double accumulator = 0;  // scaled time not yet consumed by physics steps
    long long frameCount = 0;
    bool inFixedTimeStep = false;
};
TimeState& clock();
void ResetTime();

// Tasks started by components, resumed by the frame loop at fixed points.
class TaskScheduler {
  public:
    TaskScheduler();
    TaskHandle Start(Component& owner, Task task);
    void Stop(TaskHandle handle);
    void StopAll(Component& owner);
    // After Update: frame, game-time, real-time and condition waits.
    void ResumeUpdatePhase();
    // After the GUI pass: end-of-frame waits.
    void ResumeEndOfFramePhase();
    void Clear();
    std::size_t running() const;
    // No task at all, running or finished: both phases have nothing to do.
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        std::uint64_t id = 0;
        std::coroutine_handle<Task::promise_type> handle;
        Component* owner = nullptr;
        bool resuming = false;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // nested resumes in progress; compaction waits for zero

    void Resume(std::size_t index);
    void Kill(std::size_t index);
    void Compact();
};

struct SceneEntry {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

}  // namespace engine::detail

namespace engine {

struct Engine::Impl {
    // Every live object (scene, kept and template copies), in creation order.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> sceneObjects;  // owned minus template copies
    std::vector<GameObject*> roots;         // scene roots in order (template copies excluded)
    std::vector<GameObject*> assetRoots;

    // Components in hierarchy order for each per-frame hook (only those that override it),
    // rebuilt between passes when the hierarchy changed.
    std::vector<Component*> dispatchFixed, dispatchUpdate, dispatchLate, dispatchGUI;
    bool dispatchDirty = true;

    std::vector<Component*> pendingStart;
    std::vector<Ref<Component>> pendingDestroyComponents;
    std::vector<Ref<GameObject>> pendingDestroyObjects;
    std::vector<GameObject*> scratch;                    // reused by teardown
    std::vector<std::unique_ptr<GameObject>> graveyard;  // objects being freed

    int batchDepth = 0;
    bool inFrame = false;

    std::vector<System*> systems;
    bool systemsDirty = false;  // null slots left by RemoveSystem
    std::vector<std::pair<int, std::function<void()>>> saveHooks;
    int nextSaveHookId = 1;

    std::vector<detail::SceneEntry> scenes;
    SceneInfo activeScene;
    int pendingScene = -1;  // index into scenes
    int sceneHandle = 1;

    detail::TaskScheduler tasks;
};

namespace detail {

// Privileged operations on objects, used by the core's own files.
struct Core {
    static Engine::Impl& world() { return Engine::Get().impl(); }
    static bool inBatch() { return world().batchDepth > 0; }

    // Recomputes the cached activeInHierarchy of `go` and its subtree.
    static void RefreshActive(GameObject& go);
    // Delivers whatever hooks bring the subtree's components in line with their state.
    static void SyncObject(GameObject& go);
    static void SyncComponent(Component& c);
    static void SyncAll();

    static void NotifyEnabled(Component& c);
    static void NotifyDisabled(Component& c);

    static void RegisterObject(GameObject& go, Transform* parent);
    static void RemoveRoot(GameObject& go);
    static void AddRoot(GameObject& go);
    static void MarkDirty() { world().dispatchDirty = true; }
    static void Detach(Transform& t) { t.DetachFromParent(); }

    static void RequestDestroy(GameObject& go, bool allowAssets);
    static void RequestDestroy(Component& c);
    // Runs every pending destroy (including ones requested by the hooks it calls).
    static void ProcessDestroys();

    static void RunPendingStarts();
    static void RebuildDispatch();
    static bool isTransform(const Component& c);
};

}  // namespace detail
}  // namespace engine
