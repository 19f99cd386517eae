#pragma once
// Templates (object blueprints). A template is a named builder that fills a fresh root object.
// Instantiate runs the builder and then delivers Awake/OnEnable for the whole new hierarchy.
// asset() builds a read-only inactive copy once, for reading a template without instantiating it
// (a car model's body colour); materials are shared assets, so the copy and every instance refer
// to the same Material objects.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
  public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build);

    const std::string& name() const { return name_; }
    // The read-only copy; built on first use, never active, never in scene queries.
    GameObject& asset() const;
    // Builds a new instance; the root is named after the template.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;
    void Build(GameObject& root) const { build_(root); }

  private:
    std::string name_;
    Builder build_;
    // Weak: Engine::Reset tears template copies down and the next asset() builds a new one.
    mutable Ref<GameObject> asset_;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

}  // namespace engine
