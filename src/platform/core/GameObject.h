#pragma once
// Scene objects: a name, tag, layer, active flag, a Transform (always the first component)
// and further components. Objects are owned by the engine; game code holds raw pointers for
// the current frame and Ref<> across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {

class Component;
class Transform;
namespace detail {
struct Core;
// Which per-frame hooks a component type overrides (see Component.h).
template <class T>
constexpr unsigned HookMaskOf();
// Which trigger and collision messages a component type overrides (see Component.h).
template <class T>
constexpr unsigned PhysicsMaskOf();
// dynamic_cast<T*>(c) for a component.
template <class T>
T* As(Component* c);
}  // namespace detail

class GameObject final : public Object {
  public:
    // Creates an active object in the current scene (under `parent` when given). Outside a
    // build batch (see Engine::BuildBatch) its components' Awake/OnEnable run as they are added.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Finds an active object by name (or "a/b/c" path from a root) in the loaded scene.
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    const std::string& tag() const { return tag_; }
    void tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void layer(int value) {
        layerClock_ += value != layer_;
        layer_ = value;
    }
    // Counts the layer changes of every object (the collision world's ray lists follow it).
    static std::uint64_t layerClock() { return layerClock_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active (cached; template copies are never active).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }

    // Adds a component constructed from args; hooks follow the rules in Component.h.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned->hookMask(detail::HookMaskOf<T>());
        owned->physicsMask(detail::PhysicsMaskOf<T>());
        AddComponentImpl(std::move(owned));
        return raw;
    }
    // First component of type T (or derived) on this object, enabled or not.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = detail::As<T>(c.get()))
                return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = detail::As<T>(c.get()))
                out.push_back(p);
        return out;
    }
    // Depth-first in hierarchy order, this object first; inactive objects skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The physics messages some component here may hear: the union of their physicsMask(),
    // enabled or not. A message outside it reaches no component of this object.
    unsigned physicsListeners() const { return physicsListeners_; }

    // Engine bookkeeping; not for game code.
    struct State {
        bool destroyRequested = false;
        bool keepOnLoad = false;
        bool isAsset = false;  // lives in a template's read-only copy, never active
        int sceneHandle = 0;
    };
    State& state() { return state_; }
    const State& state() const { return state_; }
    explicit GameObject(std::string name);  // use Create(); public for make_unique
    void AddComponentImpl(std::unique_ptr<Component> component);
    void RemoveDestroyedComponents();
    void RefreshPhysicsListeners();
    void MarkDestroyed() { MarkDead(); }

  private:
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    inline static std::uint64_t layerClock_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    unsigned physicsListeners_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    State state_;

    friend struct detail::Core;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
};

// Destroys an object (and its children) or a single component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

// Template bodies that walk the hierarchy live at the end of Transform.h.
#include "platform/core/Transform.h"
