#pragma once
// Collision detection only: nothing moves an object but its own code (and a rigid body's
// velocity, integrated each step). Box colliders on objects; a child collider belongs to the
// nearest rigid body above it. After each physics step's FixedUpdate the world tests overlaps
// and reports trigger enter/stay/exit (a trigger on either side) and contact begin/stay/end
// (two solid colliders, at least one on a non-kinematic or moving body). Notifications go to
// the components of the collider's object and, for attached colliders, of the rigid body's
// object. A collider that is disabled, deactivated or destroyed while overlapping reports exit
// to both sides in the same step.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class Rigidbody : public Component {
  public:
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool v) { isKinematic_ = v; }
    Vector3 velocity() const { return velocity_; }
    void velocity(Vector3 v) { velocity_ = v; }
    bool useGravity = false;  // kept for content symmetry; there is no gravity

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isKinematic_ = false;
    Vector3 velocity_;
};

class Collider : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool v) { isTrigger_ = v; }
    // The rigid body this collider belongs to (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
  public:
    Vector3 center;                 // local, in the object's space
    Vector3 size = Vector3::one();  // local extents (full size), scaled by the object's scale
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Vector3 relativeVelocity;
    Transform& transform() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
    GameObject* gameObject() const;
    Transform* transform() const;
};

namespace Physics {
inline constexpr int DefaultRaycastLayers = ~0;
// Nearest hit along the ray within maxDistance against colliders whose object's layer is in
// layerMask (bit i = layer i); triggers are hit unless hitTriggers is false.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
             int layerMask = DefaultRaycastLayers);
}  // namespace Physics

}  // namespace engine
