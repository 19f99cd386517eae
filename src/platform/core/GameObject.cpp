/*
 * Creates, finds and destroys scene objects, and keeps their component lists and physics masks in
 * step. A new object goes into the world's owning list first and is then registered with Core,
 * which also receives activation changes, new components and destroy requests. Changes made during
 * a build batch skip the immediate sync. Destroying only files a request, so lookups must pass
 * over objects that are already marked.
 */
#include "platform/core/GameObject.h"

#include "platform/core/CoreInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->physicsMask(detail::PhysicsMaskOf<Transform>());
    t->AttachTo(this);
    // The raw pointer stays valid after the move below and when the vector grows, since only the
    // unique_ptr moves and not the Transform.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    detail::Core::world().owned.push_back(std::move(owned));
    detail::Core::RegisterObject(*go, parent);
    return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto& world = detail::Core::world();
    auto usable = [](const GameObject* go) {
        return go->activeInHierarchy() && !go->state().destroyRequested;
    };
    if (nameOrPath.empty())
        return nullptr;
    if (nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    // "/City/Road/Lamp" loses its leading slash and splits into root "City" and rest "Road/Lamp".
    // Roots may share a name, so a failed search under one goes on to the next.
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* go : world.sceneObjects)
            if (go->name() == nameOrPath && usable(go))
                return go;
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (GameObject* root : world.roots) {
        if (root->name() != rootName || !usable(root))
            continue;
        if (Transform* t = root->transform().Find(rest); t && usable(&t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : detail::Core::world().sceneObjects)
        if (go->tag() == tag && go->activeInHierarchy() && !go->state().destroyRequested)
            out.push_back(go);
    return out;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    // The cached activeInHierarchy flags must be refreshed before the sync that follows.
    detail::Core::RefreshActive(*this);
    if (!detail::Core::inBatch())
        detail::Core::SyncObject(*this);
}

void GameObject::AddComponentImpl(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.AttachTo(this);
    // A component added to an object already waiting for destruction takes over the pending
    // request.
    if (state_.destroyRequested)
        c.state().destroyRequested = true;
    // This only ever adds bits; dropping a component needs the full recount in
    // RefreshPhysicsListeners.
    physicsListeners_ |= c.physicsMask();
    components_.push_back(std::move(component));
    detail::Core::MarkDirty();
    if (!detail::Core::inBatch())
        detail::Core::SyncComponent(c);
}

void GameObject::RemoveDestroyedComponents() {
    std::erase_if(components_, [this](const std::unique_ptr<Component>& c) {
        // The Transform stays even when dead, because transform() dereferences transform_ without
        // a check.
        return c.get() != transform_ && !c->alive();
    });
    RefreshPhysicsListeners();
}

void GameObject::RefreshPhysicsListeners() {
    unsigned listeners = 0;
    for (const auto& c : components_)
        if (c)
            listeners |= c->physicsMask();
    physicsListeners_ = listeners;
}

void Destroy(GameObject* object) {
    if (object && object->alive())
        detail::Core::RequestDestroy(*object, false);
}

void Destroy(Component* component) {
    if (component && component->alive())
        detail::Core::RequestDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive())
        return;
    // The flag goes on the root, so a call on a child keeps the whole tree.
    Transform* root = object->transform().root();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad on '" + object->name() + "' keeps its root '" +
                     root->gameObject().name() + "'");
    root->gameObject().state().keepOnLoad = true;
}

}  // namespace engine
