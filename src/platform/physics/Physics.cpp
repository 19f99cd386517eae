/*
 * Connects components and the public query functions to the single collision world returned by
 * PhysicsWorld::Get(). Bodies and colliders enter the world when enabled and are removed on
 * disable, on destroy and again in their destructors, so removal has to tolerate a component that
 * is no longer registered. The queries keep no state here and pass straight through.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics::PhysicsWorld;

Rigidbody::~Rigidbody() {
    PhysicsWorld::Get().RemoveBody(*this);
}
void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(*this);
}
void Rigidbody::OnDestroy() {
    PhysicsWorld::Get().RemoveBody(*this);
}

// The derived part is already gone at this point, so a virtual call such as LocalBox would reach
// Collider's own version and report no shape.
Collider::~Collider() {
    // Only reached without OnDisable/OnDestroy when the whole world is torn down.
    PhysicsWorld::Get().RemoveCollider(*this, false);
}
void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(*this, true);
}
void Collider::OnDestroy() {
    PhysicsWorld::Get().RemoveCollider(*this, true);
}

// Walks from the collider's own object up through its parents, and the first enabled body wins. A
// disabled body is skipped and the search goes on above it. Nothing is cached, so reparenting or
// toggling a body shows in the next call, at the cost of a cast per component visited.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled())
                return body;
    return nullptr;
}

// Needs gameObject to be set, unlike the RaycastHit accessors below, which return null without a
// collider.
Transform& Collision::transform() const {
    return gameObject->transform();
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             bool hitTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    // The ray has no hit record, so only found is filled in; triggers count as hits.
    RayCast ray{origin, direction, maxDistance};
    PhysicsWorld::Get().CastRays(&ray, 1, layerMask, true);
    return ray.found;
}
void CastRays(RayCast* rays, std::size_t count, int layerMask, bool hitTriggers) {
    PhysicsWorld::Get().CastRays(rays, count, layerMask, hitTriggers);
}
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayers(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().LayersIgnored(layer1, layer2);
}
}  // namespace Physics

}  // namespace engine
