#pragma once
// The collision world: every enabled collider and rigid body on an active object, the overlap
// pairs of the last physics step, and the notifications that follow from them. An engine
// System: FixedStep runs after the step's FixedUpdates.
//
// One step:
//   1. Non-kinematic bodies move by velocity * dt.
//   2. Each collider's world box is refreshed from its object's pose (world rotation and lossy
//      scale), with its attached body and how far it moved since the last step.
//   3. Broad phase: colliders sorted by the low z of their bounds (insertion sort; the order
//      barely changes between steps on a road that runs along z), swept for overlapping
//      bounds; the narrow phase is a separating-axis test on the oriented boxes.
//   4. The new pair table is merged with the last one: a pair only in the old table exits,
//      a pair only in the new one enters, a pair in both stays.
//   5. Every exit first (trigger, then contact), then trigger enters and stays, then contact
//      enters and stays, each in pair order.
//
// Pairs: colliders on the same object or attached to the same body never pair, nor do colliders
// on two layers the matrix ignores for each other (checked before any box work). A trigger on
// either side makes a trigger pair. Two solid colliders make a contact pair when at least one
// is attached to a non-kinematic body or to a kinematic body that moved during the step; once
// begun, a contact lasts while the boxes overlap (a kinematic body that pauses for a step does
// not end and restart it). A pair whose kind changes (a collider became a trigger) exits as
// the old kind and enters as the new one in the same step.
//
// Leaving early: a collider that is disabled, deactivated or destroyed (its OnDisable or
// OnDestroy) ends its pairs at once, and each side that was told of the enter is told of the
// exit, if its object is still active. So a deactivated object hears nothing, while the volume
// it was in hears the exit. When that happens inside a handler, the exits wait until the
// notification being delivered has reached all its receivers (so no component hears an exit
// before the enter it belongs to), then go out before anything else. Objects marked for
// destruction stop pairing in the next step, and their partners hear the exit then. A scene
// unload marks its objects for destruction before their colliders leave, so only objects kept
// across the load hear exits; an engine reset tells no one.
//
// Delivery: to every enabled, live component of the collider's object and, when the collider
// is attached to a body on another object, of the body's object. A handler may deactivate,
// destroy, disable or enable anything: pairs are only marked dead while a step delivers, and
// every delivery re-checks that its pair and its receiver are still live.
//
// Steady state allocates nothing: the tables keep their capacity from step to step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"

namespace engine::physics {

class PhysicsWorld final : public System {
  public:
    // The process-wide world; joins the engine's loop on first use.
    static PhysicsWorld& Get();

    void AddCollider(Collider& c);
    // notify: tell both sides of each pair it was in (false while tearing down).
    void RemoveCollider(Collider& c, bool notify);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers);
    // Physics::CastRays.
    void CastRays(RayCast* rays, std::size_t count, int layerMask, bool hitTriggers);

    // The layer collision matrix (Physics::IgnoreLayerCollision).
    void IgnoreLayers(int layer1, int layer2, bool ignore);
    bool LayersIgnored(int layer1, int layer2) const;

    void FixedStep(float dt) override;
    void OnReset() override;

    // Read-outs for tests and benchmarks.
    std::size_t colliderCount() const { return entries_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t pairCount() const;

  private:
    PhysicsWorld() = default;

    enum class Kind : std::uint8_t { Trigger, Contact };

    // World placement of a collider's object, composed up its parent chain.
    struct Pose {
        Vector3 position;
        Quaternion rotation;  // not yet normalised
        Vector3 scale;
        bool doomed = false;  // the object or a parent is marked for destruction
    };

    struct Entry {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;  // attached body as of the last refresh
        std::uint32_t id = 0;       // fresh per registration, so pair keys never alias
        OrientedBox box;            // its bounds are in the entry's sweep slot
        Vector3 previousCenter;     // the box's centre at the step before, for motion and velocity
        // This step rebuilt the box and turned its forward or up axis (by more than the motion
        // tolerance). Only a rebuild changes the axes.
        bool turnedInStep = false;
        // The object's layer as a bit (0 outside 0-31) and the layers it never pairs with.
        std::uint32_t layerBit = 0;
        std::uint32_t ignoredLayers = 0;
        // Caches, valid while no transform on the parent chain changed since their stamp
        // (Transform::changeClock() when filled; 0 = never filled).
        Pose pose;
        std::uint64_t poseStamp = 0;
        std::uint64_t boxStamp = 0;        // box, bounds and body were built from that pose
        std::uint64_t bodyGeneration = 0;  // body index the body was looked up in (0: none)
        std::uint64_t bodyHierarchy = 0;   // Transform::hierarchyClock() at that lookup
        Vector3 localCenter, localSize;
        bool hasShape = false;
        // The shape counts as the same when it holds these bits: the box was built, with a shape,
        // and localCenter and localSize hold no NaN (which never compares equal to itself).
        bool keepsShape = false;
        // Parts of the pose and box that a change of the root's position leaves alone.
        Vector3 turned;        // position before the root's own position is added
        bool nested = false;   // the object has a parent (else its position is the root's)
        Vector3 centerOffset;  // box centre minus pose position
        Vector3 reach;         // half size of the bounds
        // Axis-aligned boxes (most of the road) take the separating-axis test's short form
        // against each other; the terms change only with the box's extents.
        bool aligned = false;
        AlignedTerms terms{};
        // For rays: the collider when it is a plain BoxCollider (its shape read without a
        // call), and the bounding sphere's offset from the position and radius (and the box
        // but for its position, in rayShapes_), kept while the rotation, scale and shape they
        // were built from hold the same bits.
        const BoxCollider* plainBox = nullptr;
        struct SphereKey {
            Quaternion rotation;
            Vector3 scale, center, size;
        } sphereKey;
        bool sphereKept = false;
        Vector3 sphereOffset;
        float sphereRadius = 0;
    };

    struct Pair {
        std::uint64_t key = 0;  // lower id in the high half
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        Vector3 velocityA, velocityB;
        Kind kind = Kind::Trigger;
        bool fresh = false;                 // entered in this step
        bool toldA = false, toldB = false;  // the side has heard the enter
        bool dead = false;
    };

    // An entry's place in the sweep, in the order of the sweep: what the sweep reads of every
    // entry it passes, side by side, so it reads an entry only for boxes that overlap.
    struct Slot {
        Bounds bounds;
        std::uint32_t entry = 0;  // index in entries_
        bool usable = false;      // has a shape and is not marked for destruction
    };

    // A pair of this step's search by key, with its place in current_: the search finds pairs
    // in sweep order, and sorting these is cheaper than sorting the pairs.
    struct FoundPair {
        std::uint64_t key = 0;
        std::uint32_t index = 0;
    };

    enum class Phase { Enter, Stay, Exit };

    void EnsureRegistered();
    // generation: BodyGeneration(), read once for a whole refresh.
    void RefreshEntry(Entry& e, Slot& slot, std::uint64_t generation) const;
    // The same for a collider whose shape is read through LocalBox.
    [[gnu::noinline]] void RefreshReadingShape(Entry& e, Slot& slot,
                                               std::uint64_t generation) const;
    // The rest of a refresh, the shape read (shapeSame: the one the box was built from).
    void RefreshPlaced(Entry& e, Slot& slot, std::uint64_t generation, bool hasShape,
                       bool shapeSame, const Vector3& center, const Vector3& size) const;
    // The body index's generation, or 0 while it waits to be rebuilt.
    std::uint64_t BodyGeneration() const { return bodyIndexDirty_ ? 0 : bodyGeneration_; }
    [[gnu::noinline]] void LookUpBody(Entry& e, std::uint64_t generation) const;
    [[gnu::noinline]] static void RebuildBox(Entry& e, Slot& slot, bool hasShape, Vector3 center,
                                             Vector3 size);
    Rigidbody* BodyOn(const GameObject* go) const;
    void RebuildBodyIndex();
    // True when the entry's body, looked up in the index before the last rebuild, is still
    // the one a lookup would find.
    bool BodyStillFound(const Entry& e) const;
    // Whether the box moved or turned in this step (by more than the motion tolerance), and
    // its velocity over the step.
    static bool Moved(const Entry& e);
    Vector3 VelocityOf(const Entry& e) const;
    void FindPairs();
    // Fills every entry's layer fields again when an object changed layer or the matrix changed.
    void RefreshLayers();
    void SetLayerOf(Entry& e) const;
    void MergePairs();
    void Deliver();
    void DeliverExits(Kind kind);
    void DeliverOngoing(Kind kind);
    void CompactPairs();
    void Tell(const Pair& p, bool sideA, Phase phase);
    void TellReceivers(const Pair& p, bool sideA, Phase phase);
    // The Component::PhysicsBits bit of a message.
    static unsigned MessageOf(Kind kind, Phase phase);
    // False when telling that side would call no handler: no component of the collider's
    // object, nor of its body's object, overrides the message.
    bool Hears(const Pair& p, bool sideA, unsigned message) const;
    void FlushExits();
    // CastRays for at most kRayBatch rays.
    static constexpr std::size_t kRayBatch = 8;
    void CastBatch(RayCast* rays, std::size_t count, std::uint32_t mask, bool hitTriggers);
    const Pair* FindActive(std::uint64_t key) const;
    // The ray lists: entries of the colliders on a mask's layers, in entries_ order.
    const std::vector<int>& EntriesOnLayers(std::uint32_t mask);
    void ListAdded(int index);
    void ListRemoved(int index, int last);

    std::vector<Entry> entries_;
    // Beside entries_, index for index: each entry's box but for its position, valid while the
    // entry keeps its sphere. Apart, so the step's loops over entries_ keep their stride.
    std::vector<BoxShape> rayShapes_;
    std::vector<Rigidbody*> bodies_;
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyIndex_;      // sorted by object
    std::vector<std::pair<const GameObject*, Rigidbody*>> lastBodyIndex_;  // the one before
    // Objects whose body (the one BodyOn names) the last rebuild changed: an entry looked up
    // in the index before, whose chain holds none of them, has the same body now.
    std::vector<const GameObject*> bodyChanged_;
    bool bodyIndexDirty_ = true;
    std::uint64_t bodyGeneration_ = 1;  // bumped by each rebuild of the body index
    std::vector<Slot> sweep_;           // one per entry, by bounds.min.z
    std::vector<Pair> active_;          // sorted by key
    std::vector<Pair> current_;         // scratch: this step's overlaps, in sweep order
    std::vector<FoundPair> found_;      // scratch: their keys, sorted
    std::vector<Pair> merged_;          // scratch: the next active table
    std::vector<Pair> ended_;           // scratch: this step's exits
    std::vector<Pair> leaving_;         // exits of removed colliders, waiting for delivery
    int telling_ = 0;                   // depth of notifications being delivered
    bool flushing_ = false;
    std::size_t deadPairs_ = 0;
    // Contact pairs the last merge put in the table (some may have left it since): while there
    // are none, no resting pair of barriers needs the table searched for a contact it was.
    std::size_t activeContacts_ = 0;
    float stepDt_ = 0;  // the time the last step covered
    std::uint32_t nextId_ = 1;
    bool registered_ = false;
    // Per ray mask asked for, the entry indices (ascending, so a ray meets them in the order
    // of the full walk) of the colliders whose object's layer is in it. Kept through every
    // registration; rebuilt when any object changed layer (GameObject::layerClock()).
    struct MaskList {
        std::uint32_t mask = 0;
        bool used = false;
        std::vector<int> entries;
    };
    std::array<MaskList, 4> maskLists_;
    std::size_t nextMaskList_ = 0;  // the slot a new mask takes when all are used
    std::uint64_t maskClock_ = 0;   // the layer clock the lists were built at
    // The matrix: bit j of row i set when layers i and j never pair (kept symmetric).
    std::array<std::uint32_t, Physics::kLayerCount> ignoredLayers_{};
    bool matrixChanged_ = false;        // since the entries' layer fields were filled
    std::uint64_t pairLayerClock_ = 0;  // the layer clock they were filled at
};

}  // namespace engine::physics
