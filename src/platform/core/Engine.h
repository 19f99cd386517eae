#pragma once
// The frame loop, scenes and engine-wide services. One Engine exists per process; tests call
// Engine::Reset() between cases to tear everything down and start a fresh clock.
//
// One frame, Tick(realDt):
//   1. real time += realDt; scaled time += realDt * timeScale (physics time capped per frame).
//   2. Start for components that have not started yet.
//   3. While a whole fixed step fits in the accumulated scaled time (and under the cap):
//      FixedUpdate on every active component, then each System::FixedStep (rigid-body
//      integration, overlap tests and trigger/contact notifications).
//   4. Update, then tasks waiting for a frame / seconds / a condition, then LateUpdate.
//   5. Systems' FrameUpdate (audio, rendering), OnGUI, tasks waiting for the end of the frame.
//   6. Deferred destroys; then a pending scene load (pending preferences are saved first).
// An exception escaping a hook, a system, a scene builder or a save hook is logged with the
// object's name and the frame goes on with the next receiver.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

class GameObject;
class Component;
struct SceneInfo;

// An engine-wide subsystem hooked into the frame loop (physics, audio, rendering, UI input).
class System {
  public:
    virtual ~System() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void FrameUpdate(float /*dt*/) {}
    virtual void OnComponentEnabled(Component& /*c*/) {}
    virtual void OnComponentDisabled(Component& /*c*/) {}
    virtual void OnSceneUnloading() {}
    // After the old scene is torn down, before the new one's builder runs.
    virtual void OnSceneBuilding(const SceneInfo& /*scene*/) {}
    virtual void OnReset() {}
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

class Engine {
  public:
    static Engine& Get();
    // Destroys every object (kept ones and template copies too, with their hooks), clears
    // tasks, scene registrations and systems' state (OnReset; registrations stay), restores
    // the clock and its defaults, turns the logger back on and clears a Clock::SetNow override.
    static void Reset();

    // Advances one frame by realDt seconds of real time.
    void Tick(double realDt);
    // Convenience for tests and headless runs: n frames of realDt each.
    void RunFrames(int n, double realDt = 1.0 / 60.0);

    // Scenes are registered by content code: index, name and a builder that creates the
    // scene's objects. Loading is deferred to the end of the current frame.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads immediately (outside a frame): used at start-up and by tests.
    void LoadSceneNow(std::string_view name);
    const SceneInfo& activeScene() const;
    bool IsSceneRegistered(std::string_view name) const;

    void AddSystem(System* system);
    void RemoveSystem(System* system);
    // Called before a scene is torn down and on clean exit (the preference store saves here).
    // Hooks and systems are process-wide registrations: Reset keeps them (and calls each
    // system's OnReset), so a test that registers its own removes it again.
    int AddSaveHook(std::function<void()> hook);
    void RemoveSaveHook(int id);
    void RunSaveHooks();

    // While a BuildBatch lives, components added to new objects get no hooks; when the
    // outermost batch ends, Awake then OnEnable run for every active new component in
    // hierarchy order. Scene builders and Prefab::Instantiate run inside one.
    class BuildBatch {
      public:
        BuildBatch();
        ~BuildBatch();
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;
    };

    // Every live object in the loaded scene(s) and kept objects (not template assets).
    const std::vector<GameObject*>& sceneObjects() const;
    // Moves every root object of the loaded scene (active or not; objects kept across loads
    // stay) by `offset` in world space: a world that has travelled far from the origin is
    // brought back near it, where float positions keep their fine steps.
    void ShiftSceneOrigin(Vector3 offset);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Whether anyone sees the scene (on unless a run draws nothing; Reset keeps it). While it
    // is off, components marked Component::kDrawOnly take no per-frame hooks.
    // looksShownCount() counts the times it was turned back on, so such a component can tell
    // that frames went by unseen (a wheel is then placed afresh rather than turned).
    void looksShown(bool on);
    bool looksShown() const { return looksShown_; }
    unsigned looksShownCount() const { return looksShownCount_; }

    // Quit request (the game's main loop ends after the current frame).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    Engine();
    ~Engine();
    std::unique_ptr<Impl> impl_;
    bool quitRequested_ = false;
    bool looksShown_ = true;
    unsigned looksShownCount_ = 0;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : sceneObjects()) {
        if (!go->alive() || go->state().destroyRequested)
            continue;
        if (!includeInactive && !go->activeInHierarchy())
            continue;
        if (auto* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}
template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : sceneObjects()) {
        if (!go->alive() || go->state().destroyRequested)
            continue;
        if (!includeInactive && !go->activeInHierarchy())
            continue;
        for (T* c : go->GetComponents<T>())
            out.push_back(c);
    }
    return out;
}
}  // namespace engine
