/*
 * Stores local placement and derives world placement through the parent chain. Children cache
 * world position and rotation together with the change clock at that moment; a later stamp on the
 * chain makes the cache stale, so each write to a local value must be followed by a touch. World
 * setters convert into the parent's space and store local values. Re-parenting relinks the child
 * lists or the world's root list and can restore the earlier world placement.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/CoreInternal.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// An axis scaled to zero gets 0 instead of infinity: 0.5 gives 2, 0 gives 0. Inverse transforms
// therefore stay finite, but cannot recover that axis.
float SafeInverse(float v) {
    return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v;
}
Vector3 InverseScale(Vector3 s) {
    return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)};
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

// Needs a parent, which position() checks. If the cache was filled at clock 40, moving an ancestor
// stamps it 41 and forces a new derivation; changes outside the chain do not.
Vector3 Transform::DerivedPosition() const {
    if (worldPositionAt_ == 0 || ChainChangedSince(worldPositionAt_, false)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldPositionAt_ = s_changeClock;
    }
    return worldPosition_;
}

void Transform::position(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::DerivedRotation() const {
    // Only rotation, scale and parent changes count here, so moving objects keep their cached
    // rotation.
    if (worldRotationAt_ == 0 || ChainChangedSince(worldRotationAt_, true)) {
        Quaternion q = localRotation_;
        // Each ancestor multiplies from the left, giving root * ... * parent * local.
        for (const Transform* p = parent_; p; p = p->parent_)
            q = p->localRotation_ * q;
        worldRotation_ = q;
        worldRotationAt_ = s_changeClock;
    }
    return worldRotation_;
}

// Normalizing keeps rounding errors from building up in the stored quaternion. Without a parent
// the value is stored as given.
void Transform::rotation(Quaternion world) {
    localRotation_ =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
    TouchShape();
}

// Multiplies scales axis by axis, so 2 below 3 gives 6. Rotations between the levels are ignored,
// and nothing is cached.
Vector3 Transform::DerivedScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    position(p);
    rotation(q);
}

// A Self delta is only rotated into world space, so its length is in world units whatever the
// scale.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        delta = TransformDirection(delta);
    position(position() + delta);
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        localRotation_ = (localRotation_ * r).normalized();
        TouchShape();
    } else
        rotation((r * rotation()).normalized());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = (localRotation_ * r).normalized();
        TouchShape();
    } else
        rotation((r * rotation()).normalized());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    rotation(Quaternion::LookRotation(dir, worldUp));
}

// Scales, rotates, then offsets, and hands the result up the chain. With scale 2, no rotation and
// position x = 5, local x = 1 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root downwards: 7 minus 5, divided by 2, is 1 again.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Vector3::Scale(InverseScale(localScale_),
                          Quaternion::Inverse(localRotation_) * (p - localPosition_));
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
}

// Leaves the object in neither a child list nor the root list, so the caller must link it again.
// The erase relies on this transform being in its parent's list.
void Transform::DetachFromParent() {
    TouchHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    } else {
        detail::Core::RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // A cycle would make the loops that climb the parent chain endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: '" + gameObject().name() + "' cannot go below itself");
        return;
    }
    if (newParent && newParent->gameObject().state().isAsset != gameObject().state().isAsset) {
        Log::Error("SetParent: template copies and scene objects do not mix");
        return;
    }
    // World values must be read before detaching, while they still derive through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        detail::Core::AddRoot(gameObject());
    }
    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        // Divides by the new parent's scale: world scale 6 below a parent of 3 becomes local 2. An
        // axis on which the parent has zero scale becomes 0.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = Vector3::Scale(worldScale, InverseScale(parentScale));
    }
    // Also stamps the scale, which was written above without a touch.
    TouchHierarchy();
    detail::Core::MarkDirty();
    detail::Core::RefreshActive(gameObject());
    if (!detail::Core::inBatch())
        detail::Core::SyncObject(gameObject());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Empty segments are skipped, so "A//B" equals "A/B", and a path of slashes alone finds nothing.
// The first child with a matching name is taken without backtracking, so a same-named sibling's
// children are not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    int index = 0;
    for (GameObject* root : detail::Core::world().roots) {
        if (root == &gameObject())
            return index;
        ++index;
    }
    return 0;
}

namespace {
template <class T>
void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    // Clamped after the removal: moving A to 2 in A, B, C leaves B, C and inserts at the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

// A template without a parent keeps its place, as only scene objects are reordered among the
// roots.
void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveTo(parent_->children_, this, index);
    else if (!gameObject().state().isAsset)
        MoveTo(detail::Core::world().roots, &gameObject(), index);
    detail::Core::MarkDirty();
}

void Transform::SetAsLastSibling() {
    // Any index beyond the end is clamped by MoveTo.
    SetSiblingIndex(1 << 30);
}

// Starts at this transform, so it is true for the object itself; a null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

}  // namespace engine
