// The object world: registration, hook synchronisation, deferred destroys and dispatch order.
#include <algorithm>

#include "platform/core/CoreInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine::detail {

// Joins the step name, the object's name and the error text into one log line: "Awake", "Door" and
// "bad state" give "Awake of 'Door' failed: bad state".
void ReportFailure(const char* where, const std::string& who, const char* what) {
    Log::Error(std::string(where) + " of '" + who + "' failed: " + what);
}

// Compares addresses, not types: only the very component that its own object returns as its
// transform counts. Sync and destroy code use this to leave it alone.
bool Core::isTransform(const Component& c) {
    return &c == &c.gameObject().transform();
}

// A child inherits the asset flag, scene handle and destroy mark, so one added to a dying object
// is already marked and a later RequestDestroy on it returns at once. The parent link must be in
// place before RefreshActive reads it. Component hooks are left to SyncObject.
void Core::RegisterObject(GameObject& go, Transform* parent) {
    Engine::Impl& w = world();
    if (parent) {
        GameObject& p = parent->gameObject();
        go.state_.isAsset = p.state_.isAsset;
        go.state_.sceneHandle = p.state_.sceneHandle;
        go.state_.destroyRequested = p.state_.destroyRequested;
        go.transform_->parent_ = parent;
        go.transform_->TouchHierarchy();
        parent->children_.push_back(go.transform_);
    } else {
        go.state_.sceneHandle = w.sceneHandle;
        w.roots.push_back(&go);
    }
    if (!go.state_.isAsset)
        w.sceneObjects.push_back(&go);
    RefreshActive(go);
    MarkDirty();
}

void Core::AddRoot(GameObject& go) {
    if (go.state_.isAsset)
        world().assetRoots.push_back(&go);
    else
        world().roots.push_back(&go);
}

// The list is chosen by isAsset as it stands now, so the flag must not change between AddRoot and
// RemoveRoot, or the old entry stays behind. An object in neither list is ignored.
void Core::RemoveRoot(GameObject& go) {
    auto& list = go.state_.isAsset ? world().assetRoots : world().roots;
    auto it = std::find(list.begin(), list.end(), &go);
    if (it != list.end())
        list.erase(it);
}

// Works from the top down because each child reads the flag its parent was just given: a child
// with activeSelf_ true under an inactive parent ends up inactive. Only flags change here.
void Core::RefreshActive(GameObject& go) {
    Transform* parent = go.transform_->parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    go.activeInHierarchy_ = go.activeSelf_ && parentActive && !go.state_.isAsset;
    for (Transform* child : go.transform_->children_)
        RefreshActive(child->gameObject());
}

// The size is read again on each turn, so a system appended by a callback is reached too.
void Core::NotifyEnabled(Component& c) {
    auto& systems = world().systems;
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i])
            Guarded("OnComponentEnabled", &c.gameObject(),
                    [&] { systems[i]->OnComponentEnabled(c); });
}

void Core::NotifyDisabled(Component& c) {
    auto& systems = world().systems;
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i])
            Guarded("OnComponentDisabled", &c.gameObject(),
                    [&] { systems[i]->OnComponentDisabled(c); });
}

// Brings one component's hooks in line with its flags. A new, enabled component on an active
// object gets Awake, the system notice, a place in pendingStart and OnEnable; Start waits for
// RunPendingStarts. A disabled component on an active object still gets Awake, but nothing more.
void Core::SyncComponent(Component& c) {
    if (isTransform(c))
        return;
    GameObject& go = c.gameObject();
    auto& s = c.state();
    // A lambda rather than a stored result, because every hook below may deactivate the object or
    // request a destroy.
    auto live = [&] { return go.activeInHierarchy_ && !s.destroyRequested; };
    if (live() && !s.awoken) {
        s.awoken = true;
        Guarded("Awake", &go, [&] { c.Awake(); });
    }
    // Each transition flips the flag and tells the systems before the hook runs, so a hook
    // that toggles the component again nests cleanly.
    if (live() && c.enabled() && !s.enabledCalled) {
        s.enabledCalled = true;
        NotifyEnabled(c);
        if (!s.started && !s.startQueued) {
            s.startQueued = true;
            world().pendingStart.push_back(&c);
        }
        Guarded("OnEnable", &go, [&] { c.OnEnable(); });
    }
    // Tested afresh instead of with an else, so a component that became inactive during OnEnable
    // gets its OnDisable in this same call.
    if (!(live() && c.enabled()) && s.enabledCalled) {
        s.enabledCalled = false;
        NotifyDisabled(c);
        Guarded("OnDisable", &go, [&] { c.OnDisable(); });
    }
    // Disabling a component alone leaves its tasks running; only an inactive object or a requested
    // destroy stops them.
    if (!live() && s.taskCount > 0)
        world().tasks.StopAll(c);
}

void Core::SyncObject(GameObject& go) {
    // Indices, not iterators: hooks may add components or children while this runs.
    for (std::size_t i = 1; i < go.components_.size(); ++i)
        SyncComponent(*go.components_[i]);
    auto& children = go.transform_->children_;
    for (std::size_t i = 0; i < children.size(); ++i)
        SyncObject(children[i]->gameObject());
}

void Core::SyncAll() {
    auto& roots = world().roots;
    for (std::size_t i = 0; i < roots.size(); ++i)
        SyncObject(*roots[i]);
}

// Start may enable further components, which append to this list and are started in the same pass.
// The list is cleared only at the end, so the indices stay valid throughout.
void Core::RunPendingStarts() {
    auto& pending = world().pendingStart;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c)
            continue;
        auto& s = c->state();
        // Cleared before the test, so a component that was disabled while waiting can be queued
        // again when it is next enabled.
        s.startQueued = false;
        if (s.enabledCalled && !s.started && !s.destroyRequested) {
            s.started = true;
            Guarded("Start", &c->gameObject(), [&] { c->Start(); });
        }
    }
    pending.clear();
}

namespace {
// Adds a parent's components before those of its children, which fixes the call order in each
// list. Activity is not checked, so inactive components are listed too. One component can enter
// several lists.
void CollectDispatch(GameObject& go, Engine::Impl& w, bool looks) {
    const auto& comps = go.components();
    for (std::size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        unsigned mask = c->hookMask();
        if ((mask & Component::kDrawOnly) && !looks)
            continue;  // nobody sees what it would change
        if (mask & Component::kFixedUpdate)
            w.dispatchFixed.push_back(c);
        if (mask & Component::kUpdate)
            w.dispatchUpdate.push_back(c);
        if (mask & Component::kLateUpdate)
            w.dispatchLate.push_back(c);
        if (mask & Component::kOnGUI)
            w.dispatchGUI.push_back(c);
    }
    for (Transform* child : go.transform().children())
        CollectDispatch(child->gameObject(), w, looks);
}
}  // namespace

void Core::RebuildDispatch() {
    Engine::Impl& w = world();
    w.dispatchFixed.clear();
    w.dispatchUpdate.clear();
    w.dispatchLate.clear();
    w.dispatchGUI.clear();
    const bool looks = Engine::Get().looksShown();
    for (GameObject* root : w.roots)
        CollectDispatch(*root, w, looks);
    w.dispatchDirty = false;
}

namespace {
// Components carry their own mark because SyncComponent looks at theirs, not at the object's.
void MarkSubtreeDestroyed(GameObject& go) {
    go.state().destroyRequested = true;
    for (auto& c : go.components())
        c->state().destroyRequested = true;
    for (Transform* child : go.transform().children())
        MarkSubtreeDestroyed(child->gameObject());
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children())
        CollectSubtree(child->gameObject(), out);
}

// Clears enabledCalled before the hook, so a second pass over the same component does not repeat
// OnDisable. A component that was never enabled gets no call.
void DisableForDestroy(Component& c) {
    if (Core::isTransform(c))
        return;
    auto& s = c.state();
    if (s.enabledCalled) {
        s.enabledCalled = false;
        Core::NotifyDisabled(c);
        Guarded("OnDisable", &c.gameObject(), [&] { c.OnDisable(); });
    }
}

void ForgetComponent(Component& c) {
    auto& w = Core::world();
    if (c.state().taskCount > 0)
        w.tasks.StopAll(c);
    if (c.state().startQueued) {
        // The entry is blanked, not erased: RunPendingStarts may be walking the list by index, and
        // erasing would make it skip an entry.
        std::replace(w.pendingStart.begin(), w.pendingStart.end(), &c,
                     static_cast<Component*>(nullptr));
        c.state().startQueued = false;
    }
}

void DisableSubtree(GameObject& go) {
    const auto& comps = go.components();
    for (std::size_t i = 1; i < comps.size(); ++i)
        DisableForDestroy(*comps[i]);
    const auto& children = go.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        DisableSubtree(children[i]->gameObject());
}

// Runs as a separate pass after DisableSubtree, so the whole subtree has been disabled before its
// first OnDestroy. Components that never awoke are passed over.
void DestroyHooksSubtree(GameObject& go) {
    const auto& comps = go.components();
    for (std::size_t i = 1; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.state().awoken) {
            c.state().awoken = false;  // OnDestroy once
            Guarded("OnDestroy", &go, [&] { c.OnDestroy(); });
        }
    }
    const auto& children = go.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        DestroyHooksSubtree(children[i]->gameObject());
}

// Tasks and queued starts are dropped after the hooks, because a hook could have started new ones.
// The component is not used again once RemoveDestroyedComponents has run.
void FinalizeComponent(Component& c) {
    DisableForDestroy(c);
    if (c.state().awoken) {
        c.state().awoken = false;
        Guarded("OnDestroy", &c.gameObject(), [&] { c.OnDestroy(); });
    }
    ForgetComponent(c);
    c.MarkDestroyed();
    c.gameObject().RemoveDestroyedComponents();
    Core::MarkDirty();
}

void FinalizeObject(GameObject& go) {
    Engine::Impl& w = Core::world();
    DisableSubtree(go);
    DestroyHooksSubtree(go);
    // Collect after the hooks: they may have added children to the dying object.
    std::vector<GameObject*>& doomed = w.scratch;
    doomed.clear();
    CollectSubtree(go, doomed);
    for (GameObject* g : doomed)
        for (auto& c : g->components())
            ForgetComponent(*c);
    // Only the top object is detached; the links inside the subtree are left as they are, and
    // `doomed` already holds every member.
    Core::Detach(go.transform());
    for (GameObject* g : doomed) {
        g->MarkDestroyed();
        for (auto& c : g->components())
            c->MarkDestroyed();
    }
    // Must come after the marking, which alive() reports on, and before the graveyard is emptied,
    // because the predicate follows these raw pointers.
    if (!go.state().isAsset)
        std::erase_if(w.sceneObjects, [](GameObject* g) { return !g->alive(); });
    // Move the dead out first and free them afterwards: a component's destructor may reach
    // back into the engine, which must not find `owned` half-compacted.
    auto& graveyard = w.graveyard;
    // Keeps the survivors in order: with A, a dead B and C, A stays in slot 0, B goes to the
    // graveyard, C moves to slot 1 and the list shrinks to 2.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < w.owned.size(); ++i) {
        if (w.owned[i]->alive())
            w.owned[keep++] = std::move(w.owned[i]);
        else
            graveyard.push_back(std::move(w.owned[i]));
    }
    w.owned.resize(keep);
    Core::MarkDirty();
    graveyard.clear();
}
}  // namespace

// Marks the whole subtree but queues only its top, so later requests for anything inside return
// early. The object itself lives on until ProcessDestroys.
void Core::RequestDestroy(GameObject& go, bool allowAssets) {
    if (go.state_.isAsset && !allowAssets) {
        Log::Warning("Destroy ignored on template copy '" + go.name() + "'");
        return;
    }
    if (go.state_.destroyRequested)
        return;
    MarkSubtreeDestroyed(go);
    world().pendingDestroyObjects.emplace_back(&go);
}

void Core::RequestDestroy(Component& c) {
    if (isTransform(c)) {
        Log::Warning("Destroy ignored on the Transform of '" + c.gameObject().name() +
                     "'; destroy the object instead");
        return;
    }
    if (c.state().destroyRequested)
        return;
    c.state().destroyRequested = true;
    world().pendingDestroyComponents.emplace_back(&c);
}

// The outer loop repeats because hooks may request more destroys, even of a kind already handled
// in this round. The inner loops go by index, so entries added while they run are handled as well.
void Core::ProcessDestroys() {
    Engine::Impl& w = world();
    while (!w.pendingDestroyComponents.empty() || !w.pendingDestroyObjects.empty()) {
        for (std::size_t i = 0; i < w.pendingDestroyComponents.size(); ++i) {
            Component* c = w.pendingDestroyComponents[i].get();
            // A component whose whole object is going is handled with the object.
            if (c && !c->gameObject().state().destroyRequested)
                FinalizeComponent(*c);
        }
        w.pendingDestroyComponents.clear();
        for (std::size_t i = 0; i < w.pendingDestroyObjects.size(); ++i) {
            GameObject* go = w.pendingDestroyObjects[i].get();
            // An entry can be empty by now: if a child was queued first and its parent later,
            // either may already be gone through an earlier step.
            if (go)
                FinalizeObject(*go);
        }
        w.pendingDestroyObjects.clear();
    }
}

}  // namespace engine::detail
