/*
 * Builds object trees by running a stored builder on a fresh root. Instantiate puts the root in
 * the scene, while asset() makes an inactive copy that it keeps through a weak reference and hands
 * out again.
 */
#include "platform/core/Prefab.h"

#include "platform/core/CoreInternal.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace engine {

Prefab::Prefab(std::string name, Builder build)
    : name_(std::move(name)), build_(std::move(build)) {}

GameObject& Prefab::asset() const {
    if (GameObject* existing = asset_.get())
        return *existing;
    auto owned = std::make_unique<GameObject>(name_);
    GameObject* root = owned.get();
    // Marked as an asset and switched off before the builder runs, so components are added to an
    // inactive object.
    root->state().isAsset = true;
    root->SetActive(false);
    Engine::Impl& w = detail::Core::world();
    w.owned.push_back(std::move(owned));
    w.assetRoots.push_back(root);
    detail::Core::RefreshActive(*root);
    {
        Engine::BuildBatch batch;
        if (build_)
            build_(*root);
    }
    asset_ = root;
    return *root;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    // The batch lives until the function returns, so the builder finishes before hooks run.
    Engine::BuildBatch batch;
    GameObject* root = GameObject::Create(name_, parent);
    if (build_)
        build_(*root);
    return root;
}

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    Engine::BuildBatch batch;
    GameObject* root = GameObject::Create(name_, parent);
    if (build_)
        build_(*root);
    // Placed while the batch is still open, so Awake already sees the final position.
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace engine
