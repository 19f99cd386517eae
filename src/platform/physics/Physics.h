#pragma once
// Collision detection only: nothing moves an object but its own code (and a rigid body's
// velocity, integrated each step). Box colliders on objects; a child collider belongs to the
// nearest rigid body above it. After each physics step's FixedUpdate the world tests overlaps
// and reports trigger enter/stay/exit (a trigger on either side) and contact begin/stay/end
// (two solid colliders, at least one on a non-kinematic or moving body). Notifications go to
// the components of the collider's object and, for attached colliders, of the rigid body's
// object. A collider that is disabled, deactivated or destroyed while overlapping reports exit
// to both sides in the same step (at once, to every side whose object is still active).
// The collision world itself is physics::PhysicsWorld (PhysicsWorld.h).

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

namespace physics {
class PhysicsWorld;
}

class Rigidbody : public Component {
  public:
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool v) { isKinematic_ = v; }
    Vector3 velocity() const { return velocity_; }
    void velocity(Vector3 v) { velocity_ = v; }
    bool useGravity = false;  // kept for content symmetry; there is no gravity

    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool isKinematic_ = false;
    Vector3 velocity_;
    int worldIndex_ = -1;  // slot in the collision world while enabled
    friend class physics::PhysicsWorld;
};

class Collider : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool v) { isTrigger_ = v; }
    // The rigid body this collider belongs to (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape as a box in the object's local space; false for a collider without a shape.
    virtual bool LocalBox(Vector3& /*center*/, Vector3& /*size*/) const { return false; }

  private:
    bool isTrigger_ = false;
    int worldIndex_ = -1;  // slot in the collision world while enabled
    friend class physics::PhysicsWorld;
};

class BoxCollider : public Collider {
  public:
    Vector3 center;                 // local, in the object's space
    Vector3 size = Vector3::one();  // local extents (full size), scaled by the object's scale

    bool LocalBox(Vector3& c, Vector3& s) const override {
        c = center;
        s = size;
        return true;
    }
};

// The collider as a BoxCollider when it is exactly one (not a type made from it, which may
// give its box otherwise): its box is then its centre and size, read without a virtual call.
inline const BoxCollider* PlainBoxOf(const Collider& c) {
    return typeid(c) == typeid(BoxCollider) ? static_cast<const BoxCollider*>(&c) : nullptr;
}

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Vector3 relativeVelocity;          // the receiver's velocity minus the other collider's
    Transform& transform() const;      // the other collider's object's transform
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// One ray of a query that casts several at once.
struct RayCast {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = 0;
    RaycastHit* hit = nullptr;  // receives the nearest hit; without one only whether any is asked
    bool found = false;         // the answer
};

namespace Physics {
inline constexpr int DefaultRaycastLayers = ~0;
inline constexpr int kLayerCount = 32;
// The layer collision matrix: colliders whose objects sit on two layers ignored for each other
// never pair (no trigger, no contact). A pair that stops being allowed, by a change of the
// matrix or of an object's layer, ends in the next step the way a pair that stops overlapping
// does. Rays are not affected. A layer outside 0-31 pairs with every layer, and such calls
// change nothing. An engine reset allows every pair again.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Nearest hit along the ray within maxDistance against colliders whose object's layer is in
// layerMask (bit i = layer i); triggers are hit unless hitTriggers is false.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
// Whether anything is hit: the search ends at the first collider the ray meets.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
             int layerMask = DefaultRaycastLayers);
// Several rays against one mask in one walk over its colliders (a car looking ahead and
// behind, a chaser looking down each lane): each ray is answered as the single-ray form above
// answers it, with its nearest hit when it has a record for one.
void CastRays(RayCast* rays, std::size_t count, int layerMask = DefaultRaycastLayers,
              bool hitTriggers = true);
}  // namespace Physics

}  // namespace engine
