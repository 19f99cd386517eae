#pragma once
// Placement and hierarchy of a scene object. Local position, rotation (quaternion) and scale;
// world values are derived through the parents on demand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void localPosition(Vector3 v) {
        localPosition_ = v;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(Quaternion q) {
        localRotation_ = q;
        TouchShape();
    }
    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 v) {
        localScale_ = v;
        TouchShape();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        TouchShape();
    }

    Vector3 position() const { return parent_ ? DerivedPosition() : localPosition_; }
    void position(Vector3 world);
    Quaternion rotation() const { return parent_ ? DerivedRotation() : localRotation_; }
    void rotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return parent_ ? DerivedScale() : localScale_; }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, else the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void parent(Transform* newParent) { SetParent(newParent, true); }
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by "Child/Grandchild" path (names compared exactly), or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    // Change stamps: every change of the local placement or of the parent takes a fresh value
    // of one process-wide counter. A cache of world placement filled at changeClock() == S is
    // still exact while no transform on the object's parent chain has a stamp above S.
    std::uint64_t changeStamp() const { return changeStamp_; }
    // Like changeStamp, for changes other than of the local position (rotation, scale, parent).
    std::uint64_t shapeStamp() const { return shapeStamp_; }
    static std::uint64_t changeClock() { return s_changeClock; }
    // Counts re-parentings anywhere (objects joining or leaving a parent): a cache of what a
    // parent chain holds stays valid while it does not move.
    static std::uint64_t hierarchyClock() { return s_hierarchyClock; }

  private:
    // World values of a child, derived through the parents (or kept from the last time).
    Vector3 DerivedPosition() const;
    Vector3 DerivedScale() const;  // lossyScale of a child
    Quaternion DerivedRotation() const;
    void Touch() { changeStamp_ = ++s_changeClock; }
    void TouchShape() { shapeStamp_ = changeStamp_ = ++s_changeClock; }
    void TouchHierarchy() {
        TouchShape();
        ++s_hierarchyClock;
    }
    // Whether a transform on the chain from here to the root changed after `clock`: its
    // position (any change) or, with `shapeOnly`, its rotation, scale or parent.
    bool ChainChangedSince(std::uint64_t clock, bool shapeOnly) const {
        for (const Transform* t = this; t; t = t->parent_)
            if ((shapeOnly ? t->shapeStamp_ : t->changeStamp_) > clock)
                return true;
        return false;
    }
    inline static std::uint64_t s_changeClock = 0;
    inline static std::uint64_t s_hierarchyClock = 0;
    std::uint64_t changeStamp_ = ++s_changeClock;
    std::uint64_t shapeStamp_ = changeStamp_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World position and rotation of a child as last derived, and changeClock() then: valid
    // while nothing on the chain changed since (0: not derived yet).
    mutable std::uint64_t worldPositionAt_ = 0;
    mutable std::uint64_t worldRotationAt_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;

    friend class GameObject;
    friend class Engine;
    friend struct detail::Core;
    void DetachFromParent();
};

}  // namespace engine

// GameObject lookups that walk the hierarchy need the complete Transform.

namespace engine {

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (auto& c : components_)
        if (auto* p = detail::As<T>(c.get())) {
            out.push_back(p);
            if (firstOnly)
                return;
        }
    for (int i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* p = t->gameObject().GetComponent<T>())
            return p;
    return nullptr;
}

}  // namespace engine
