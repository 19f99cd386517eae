#pragma once
// Components: behaviour attached to a scene object. The engine calls the hooks below in this
// order over an object's life: Awake (on creation, or when first active), OnEnable, Start
// (once, before the first FixedUpdate/Update the component takes part in), then every frame
// FixedUpdate (per physics step, zero or more times), Update, LateUpdate, OnGUI; OnDisable when
// the component or its object stops being active; OnDestroy when destroyed. Inactive objects
// and disabled components get no per-frame hooks.

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // The enabled flag of the component itself (the object's active flag is separate).
    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Tasks across frames; stopped automatically when the object is deactivated or destroyed.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    // Behaviour hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications (a trigger on either side, or two solid colliders).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Engine bookkeeping; not for game code.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable delivered and OnDisable not yet
        bool destroyRequested = false;
        bool startQueued = false;  // waiting in the engine's pending-start list
        int taskCount = 0;         // running tasks started by this component
    };
    State& state() { return state_; }
    const State& state() const { return state_; }
    void AttachTo(GameObject* owner) { gameObject_ = owner; }
    void MarkDestroyed() { MarkDead(); }

    // Per-frame hooks the concrete type overrides; the frame loop calls only those. A type
    // that declares `static constexpr bool kOnlyLooks = true` (its per-frame hooks change
    // nothing but what is drawn) is also marked kDrawOnly: it takes no per-frame hooks while
    // nobody sees the scene (Engine::looksShown).
    enum HookBits : unsigned {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kOnGUI = 8,
        kAllHooks = 15,
        kDrawOnly = 16
    };
    unsigned hookMask() const { return hookMask_; }
    void hookMask(unsigned mask) { hookMask_ = mask; }
    // Physics messages the concrete type overrides; the physics world tells only those.
    enum PhysicsBits : unsigned {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
        kAllPhysics = 63
    };
    unsigned physicsMask() const { return physicsMask_; }
    // Also widens the owning object's union of masks (GameObject::physicsListeners).
    void physicsMask(unsigned mask);

  private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    unsigned physicsMask_ = kAllPhysics;  // unknown types are assumed to hear every message
    unsigned hookMask_ = kAllHooks;       // unknown types are assumed to use every hook
    State state_;
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !state_.destroyRequested;
}

namespace detail {
// A hook counts as overridden unless T plainly inherits Component's empty one; a hook T
// hides from public view is assumed overridden.
template <class T, class Pointer>
constexpr bool InheritsEmptyHook(Pointer) {
    return std::is_same_v<Pointer, void (Component::*)()>;
}
template <class T>
constexpr unsigned HookMaskOf() {
    unsigned mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!InheritsEmptyHook<T>(&T::FixedUpdate))
            mask |= Component::kFixedUpdate;
    } else {
        mask |= Component::kFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if (!InheritsEmptyHook<T>(&T::Update))
            mask |= Component::kUpdate;
    } else {
        mask |= Component::kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!InheritsEmptyHook<T>(&T::LateUpdate))
            mask |= Component::kLateUpdate;
    } else {
        mask |= Component::kLateUpdate;
    }
    if constexpr (requires { &T::OnGUI; }) {
        if (!InheritsEmptyHook<T>(&T::OnGUI))
            mask |= Component::kOnGUI;
    } else {
        mask |= Component::kOnGUI;
    }
    if constexpr (requires { requires T::kOnlyLooks; })
        mask |= Component::kDrawOnly;
    return mask;
}
// dynamic_cast<T*>(c), answered from a small memo of the dynamic types seen: whether a type
// is a T never changes, and the game looks components up every frame (a failed dynamic_cast
// walks the class hierarchy). A component that is exactly a T is converted statically.
template <class T>
T* As(Component* c) {
    if (!c)
        return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const std::type_info* type = &typeid(*c);
        // Same type_info object: exactly a T. (Comparing the objects themselves may compare
        // their names; a T whose type_info is a copy is answered by the memo below.)
        if constexpr (requires { static_cast<T*>(c); }) {
            if (type == &typeid(T))
                return static_cast<T*>(c);
        }
        struct Seen {
            const std::type_info* type;
            bool isT;
        };
        constexpr unsigned kSeen = 8;
        thread_local Seen seen[kSeen];
        thread_local unsigned count = 0, next = 0;
        for (unsigned i = 0; i < count; ++i)
            if (seen[i].type == type)
                return seen[i].isT ? dynamic_cast<T*>(c) : nullptr;
        T* p = dynamic_cast<T*>(c);
        if (count < kSeen) {
            seen[count++] = {type, p != nullptr};
        } else {
            seen[next] = {type, p != nullptr};
            next = (next + 1) % kSeen;
        }
        return p;
    }
}

// Same rule for each of the six physics messages: its bit is set unless T plainly inherits
// Component's empty handler (a handler T hides from public view is assumed overridden).
template <class T>
constexpr unsigned PhysicsMaskOf() {
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    unsigned mask = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>; })
        mask |= Component::kTriggerEnter;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>; })
        mask |= Component::kTriggerStay;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>; })
        mask |= Component::kTriggerExit;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>;
                  })
        mask |= Component::kCollisionEnter;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>;
                  })
        mask |= Component::kCollisionStay;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>;
                  })
        mask |= Component::kCollisionExit;
    return mask;
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
