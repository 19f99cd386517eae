#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::physics {

namespace {

constexpr float kMoveEpsilon = 1e-6f;
constexpr int kInitialCapacity = 128;

std::uint64_t KeyOf(std::uint32_t x, std::uint32_t y) {
    if (x > y)
        std::swap(x, y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

bool MarkedForDestruction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().state().destroyRequested)
            return true;
    return false;
}

bool OnLayers(const GameObject& go, std::uint32_t mask) {
    const int layer = go.layer();
    return layer >= 0 && layer <= 31 && (mask & (1u << layer));
}

bool Differs(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) > kMoveEpsilon || std::fabs(a.y - b.y) > kMoveEpsilon ||
           std::fabs(a.z - b.z) > kMoveEpsilon;
}

// Calls fn on every live component of an active object that is not being destroyed and whose
// type overrides the message; stops as soon as a handler deactivates the object. An object none
// of whose components overrides the message is passed over before any other check.
template <class Fn>
void ForEachReceiver(GameObject& go, unsigned message, Fn&& fn) {
    if (!(go.physicsListeners() & message) || !go.activeInHierarchy() || MarkedForDestruction(go))
        return;
    const auto& components = go.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c || !(c->physicsMask() & message) || !c->enabled() || !c->state().enabledCalled ||
            c->state().destroyRequested)
            continue;
        fn(*c);
        if (!go.activeInHierarchy())
            return;
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders torn down during static destruction still find it.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        w->entries_.reserve(kInitialCapacity);
        w->rayShapes_.reserve(kInitialCapacity);
        w->bodies_.reserve(kInitialCapacity);
        w->bodyIndex_.reserve(kInitialCapacity);
        w->lastBodyIndex_.reserve(kInitialCapacity);
        w->bodyChanged_.reserve(kInitialCapacity);
        w->sweep_.reserve(kInitialCapacity);
        w->active_.reserve(kInitialCapacity * 2);
        w->current_.reserve(kInitialCapacity * 2);
        w->found_.reserve(kInitialCapacity * 2);
        w->merged_.reserve(kInitialCapacity * 2);
        w->ended_.reserve(kInitialCapacity * 2);
        w->leaving_.reserve(kInitialCapacity * 2);
        return w;
    }();
    return *world;
}

void PhysicsWorld::EnsureRegistered() {
    if (registered_)
        return;
    registered_ = true;
    Engine::Get().AddSystem(this);
}

std::size_t PhysicsWorld::pairCount() const {
    return active_.size() - deadPairs_;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.worldIndex_ >= 0)
        return;
    EnsureRegistered();
    Entry e;
    e.collider = &c;
    e.object = &c.gameObject();
    e.id = nextId_++;
    e.plainBox = PlainBoxOf(c);
    SetLayerOf(e);
    Slot slot;
    RefreshEntry(e, slot, BodyGeneration());
    e.previousCenter = e.box.center;
    c.worldIndex_ = static_cast<int>(entries_.size());
    slot.entry = static_cast<std::uint32_t>(c.worldIndex_);
    entries_.push_back(e);
    rayShapes_.emplace_back();
    sweep_.push_back(slot);  // the next sort moves it into place
    ListAdded(c.worldIndex_);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    int index = c.worldIndex_;
    if (index < 0)
        return;
    // Leave the table first, so handlers below already see the collider gone.
    c.worldIndex_ = -1;
    const int last = static_cast<int>(entries_.size()) - 1;
    if (index != last) {
        entries_[static_cast<std::size_t>(index)] = entries_.back();
        rayShapes_[static_cast<std::size_t>(index)] = rayShapes_.back();
        entries_[static_cast<std::size_t>(index)].collider->worldIndex_ = index;
    }
    entries_.pop_back();
    rayShapes_.pop_back();
    // Keep the sweep order sorted rather than rebuilding it: the pool recycles cars often.
    const auto removed = static_cast<std::uint32_t>(index);
    if (auto it = std::find_if(sweep_.begin(), sweep_.end(),
                               [removed](const Slot& s) { return s.entry == removed; });
        it != sweep_.end())
        sweep_.erase(it);
    for (Slot& s : sweep_)
        if (s.entry == static_cast<std::uint32_t>(last))
            s.entry = removed;
    ListRemoved(index, last);

    // Pairs are only marked dead here: the table keeps its size until the next step, so the
    // step's delivery loop stays valid whatever a handler removes.
    for (Pair& p : active_) {
        if (p.dead || (p.a != &c && p.b != &c))
            continue;
        p.dead = true;
        ++deadPairs_;
        if (notify && (p.toldA || p.toldB))
            leaving_.push_back(p);
    }
    if (telling_ == 0)
        FlushExits();
}

void PhysicsWorld::FlushExits() {
    if (flushing_)
        return;  // the outer flush picks up what is appended
    flushing_ = true;
    for (std::size_t i = 0; i < leaving_.size(); ++i) {
        const Pair p = leaving_[i];
        if (p.toldA)
            Tell(p, true, Phase::Exit);
        if (p.toldB)
            Tell(p, false, Phase::Exit);
    }
    leaving_.clear();
    flushing_ = false;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.worldIndex_ >= 0)
        return;
    EnsureRegistered();
    b.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    bodyIndexDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    int index = b.worldIndex_;
    if (index < 0)
        return;
    b.worldIndex_ = -1;
    if (static_cast<std::size_t>(index) + 1 != bodies_.size()) {
        bodies_[static_cast<std::size_t>(index)] = bodies_.back();
        bodies_[static_cast<std::size_t>(index)]->worldIndex_ = index;
    }
    bodies_.pop_back();
    bodyIndexDirty_ = true;
    // Pairs and entries may still name it until the next refresh; they must not hand it out.
    for (Entry& e : entries_)
        if (e.body == &b) {
            e.body = nullptr;
            e.bodyGeneration = 0;  // to be looked up again, even if the body comes back
        }
    for (auto* table : {&active_, &ended_, &leaving_})
        for (Pair& p : *table) {
            if (p.bodyA == &b)
                p.bodyA = nullptr;
            if (p.bodyB == &b)
                p.bodyB = nullptr;
        }
}

void PhysicsWorld::RebuildBodyIndex() {
    std::swap(bodyIndex_, lastBodyIndex_);
    bodyIndex_.clear();
    for (Rigidbody* b : bodies_)
        bodyIndex_.emplace_back(&b->gameObject(), b);
    // Insertion sort: stable (of two bodies on one object the one enabled first wins) and,
    // unlike std::stable_sort, free of a scratch allocation when the pool recycles a car.
    for (std::size_t i = 1; i < bodyIndex_.size(); ++i) {
        auto v = bodyIndex_[i];
        std::size_t j = i;
        for (; j > 0 && v.first < bodyIndex_[j - 1].first; --j)
            bodyIndex_[j] = bodyIndex_[j - 1];
        bodyIndex_[j] = v;
    }
    // Of several bodies on one object BodyOn finds the first: only that one counts.
    bodyChanged_.clear();
    std::size_t i = 0, j = 0;
    const std::size_t was = lastBodyIndex_.size(), now = bodyIndex_.size();
    while (i < was || j < now) {
        const GameObject* a = i < was ? lastBodyIndex_[i].first : nullptr;
        const GameObject* b = j < now ? bodyIndex_[j].first : nullptr;
        const GameObject* go = j == now || (i < was && a < b) ? a : b;
        const Rigidbody* before = i < was && a == go ? lastBodyIndex_[i].second : nullptr;
        const Rigidbody* after = j < now && b == go ? bodyIndex_[j].second : nullptr;
        if (before != after)
            bodyChanged_.push_back(go);
        while (i < was && lastBodyIndex_[i].first == go)
            ++i;
        while (j < now && bodyIndex_[j].first == go)
            ++j;
    }
    bodyIndexDirty_ = false;
    ++bodyGeneration_;
}

bool PhysicsWorld::BodyStillFound(const Entry& e) const {
    if (e.bodyGeneration == 0 || e.bodyGeneration + 1 != bodyGeneration_ ||
        e.bodyHierarchy != Transform::hierarchyClock())
        return false;
    for (const Transform* t = &e.object->transform(); t; t = t->parent())
        for (const GameObject* go : bodyChanged_)
            if (go == &t->gameObject())
                return false;
    return true;
}

Rigidbody* PhysicsWorld::BodyOn(const GameObject* go) const {
    auto it =
        std::lower_bound(bodyIndex_.begin(), bodyIndex_.end(), go,
                         [](const auto& entry, const GameObject* g) { return entry.first < g; });
    return (it != bodyIndex_.end() && it->first == go) ? it->second : nullptr;
}

// ---------------------------------------------------------------- geometry

namespace {
// One walk up the hierarchy, composed the way Transform composes it (parent rotation times
// parent scale times the child's local position). `turned` receives the position as the
// topmost parent has rotated and scaled it, before its own position is added; `nested`
// whether there is a parent at all.
template <class Pose>
Pose PoseOf(const GameObject& go, Vector3& turned, bool& nested) {
    const Transform* t = &go.transform();
    Pose pose{t->localPosition(), t->localRotation(), t->localScale(), go.state().destroyRequested};
    nested = t->parent() != nullptr;
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        turned = p->localRotation() * Vector3::Scale(p->localScale(), pose.position);
        pose.position = turned + p->localPosition();
        pose.rotation = p->localRotation() * pose.rotation;
        pose.scale = Vector3::Scale(p->localScale(), pose.scale);
        pose.doomed = pose.doomed || p->gameObject().state().destroyRequested;
    }
    return pose;
}

// The position part of that walk alone, the same operations in the same order: when only
// local positions changed, the composed rotation and scale (and all the box but its centre)
// are what they were.
Vector3 PositionOf(const GameObject& go, Vector3& turned) {
    const Transform* t = &go.transform();
    Vector3 position = t->localPosition();
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        turned = p->localRotation() * Vector3::Scale(p->localScale(), position);
        position = turned + p->localPosition();
    }
    return position;
}

enum class Change {
    None,       // nothing on the chain changed
    TopMoved,   // only the local position of the topmost transform changed
    Positions,  // only local positions changed, below the top as well
    Other,
};

// What changed on the object's parent chain after `stamp`; also reports whether anything on
// the chain is marked for destruction (that is not a transform change). `top` receives the
// topmost transform.
[[gnu::always_inline]] inline Change ChainChangedSince(const GameObject& go, std::uint64_t stamp,
                                                       bool& doomed, const Transform*& top) {
    Change change = stamp == 0 ? Change::Other : Change::None;
    doomed = false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        if (t->changeStamp() > stamp) {
            if (t->shapeStamp() > stamp)
                change = Change::Other;
            else if (t->parent())
                change = change == Change::Other ? change : Change::Positions;
            else if (change == Change::None)
                change = Change::TopMoved;
        }
        doomed = doomed || t->gameObject().state().destroyRequested;
        top = t;
    }
    return change;
}

bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The same bits: what was computed from one is what would be computed from the other.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// ChainChangedSince, with the answer for an object without a parent (a car) worked out here.
inline Change RayChainChangedSince(const GameObject& go, std::uint64_t stamp, bool& doomed,
                                   const Transform*& top) {
    const Transform& t = go.transform();
    if (t.parent())
        return ChainChangedSince(go, stamp, doomed, top);
    doomed = go.state().destroyRequested;
    top = &t;
    if (stamp == 0 || t.shapeStamp() > stamp)
        return Change::Other;
    return t.changeStamp() > stamp ? Change::TopMoved : Change::None;
}
}  // namespace

// The nearest body, on the object or the closest parent.
void PhysicsWorld::LookUpBody(Entry& e, std::uint64_t generation) const {
    if (generation != 0 && BodyStillFound(e)) {
        e.bodyGeneration = generation;
        return;
    }
    Rigidbody* body = nullptr;
    if (generation != 0)
        for (const Transform* t = &e.object->transform(); t && !body; t = t->parent())
            body = BodyOn(&t->gameObject());
    e.body = body;
    e.bodyGeneration = generation;
    e.bodyHierarchy = Transform::hierarchyClock();
}

void PhysicsWorld::RebuildBox(Entry& e, Slot& slot, bool hasShape, Vector3 center, Vector3 size) {
    const Pose pose = PoseOf<Pose>(*e.object, e.turned, e.nested);
    e.pose = pose;
    e.poseStamp = e.boxStamp = Transform::changeClock();
    e.hasShape = hasShape;
    e.localCenter = center;
    e.localSize = size;
    // boxStamp only grows from here, so it stays filled.
    e.keepsShape = e.boxStamp != 0 && hasShape && Same(center, center) && Same(size, size);
    // Built as OrientedBox::FromPose and BoundsOf build them, keeping the parts a change of
    // position leaves alone.
    const Quaternion rotation = pose.rotation.normalized();
    e.centerOffset = rotation * Vector3::Scale(pose.scale, center);
    const Vector3 halfExtents = e.box.halfExtents;
    const Vector3 forward = e.box.axis[2], up = e.box.axis[1];
    const bool wasAligned = e.aligned;
    e.box = OrientedBox::FromPose(pose.position, rotation, pose.scale, center, size);
    e.turnedInStep = Differs(e.box.axis[2], forward) || Differs(e.box.axis[1], up);
    e.reach = ReachOf(e.box);
    slot.bounds = BoundsOf(e.box);
    e.aligned = IsAxisAligned(e.box);
    if (e.aligned && !(wasAligned && Same(halfExtents, e.box.halfExtents)))
        e.terms = AlignedTermsOf(e.box);
}

// Every step, for every collider: the common case (a plain box whose shape holds the bits it
// was built from, and nothing changed on its chain or only a position) stays in the step's
// loop; reading another shape, looking the body up and building the box again are calls of
// their own.
[[gnu::always_inline]] inline void PhysicsWorld::RefreshEntry(Entry& e, Slot& slot,
                                                              std::uint64_t generation) const {
    if (e.plainBox && SameBits(e.plainBox->center, e.localCenter) &&
        SameBits(e.plainBox->size, e.localSize)) {
        // Read without the virtual call: the same shape, unless it holds a NaN, which never
        // compares equal to itself.
        RefreshPlaced(e, slot, generation, true, e.keepsShape, e.localCenter, e.localSize);
        return;
    }
    RefreshReadingShape(e, slot, generation);
}

void PhysicsWorld::RefreshReadingShape(Entry& e, Slot& slot, std::uint64_t generation) const {
    Vector3 center, size;
    const bool hasShape = e.collider->LocalBox(center, size);
    const bool shapeSame = e.boxStamp != 0 && hasShape == e.hasShape &&
                           Same(center, e.localCenter) && Same(size, e.localSize);
    RefreshPlaced(e, slot, generation, hasShape, shapeSame, center, size);
}

[[gnu::always_inline]] inline void PhysicsWorld::RefreshPlaced(Entry& e, Slot& slot,
                                                               std::uint64_t generation,
                                                               bool hasShape, bool shapeSame,
                                                               const Vector3& center,
                                                               const Vector3& size) const {
    bool doomed = false;
    const Transform* top = nullptr;
    const Change change = ChainChangedSince(*e.object, e.boxStamp, doomed, top);
    slot.usable = hasShape && !doomed && !e.collider->state().destroyRequested;

    // Looked up again when the body index was rebuilt, or when the chain may have been
    // re-parented.
    if (generation == 0 || e.bodyGeneration != generation ||
        (change == Change::Other && e.bodyHierarchy != Transform::hierarchyClock()))
        LookUpBody(e, generation);

    if (shapeSame && change != Change::Other) {
        // Composing the box again would give the same bits but for the position, which the
        // last terms of the composition add: the root's alone (a car, the spawn row's road)
        // or the walk's position part (the spawn row under its road).
        if (change != Change::None) {
            e.pose.position = change == Change::Positions ? PositionOf(*e.object, e.turned)
                              : e.nested                  ? e.turned + top->localPosition()
                                                          : top->localPosition();
            e.poseStamp = e.boxStamp = Transform::changeClock();
            e.box.center = e.pose.position + e.centerOffset;
            slot.bounds = {e.box.center - e.reach, e.box.center + e.reach};
        }
        return;
    }
    RebuildBox(e, slot, hasShape, center, size);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        Vector3 v = b->velocity();
        if (b->isKinematic() || v == Vector3::zero())
            continue;
        Transform& t = b->transform();
        t.position(t.position() + v * dt);
    }
    if (bodyIndexDirty_)
        RebuildBodyIndex();
    // In the sweep's order, which is the last step's: each entry's refresh reads and writes
    // only its own entry and slot.
    const std::uint64_t generation = BodyGeneration();
    for (Slot& slot : sweep_) {
        Entry& e = entries_[slot.entry];
        // Only a refresh changes the box, so it is where the last step left it.
        e.previousCenter = e.box.center;
        // A box that is not rebuilt keeps the axes of the last step: it did not turn. Motion
        // and velocity are worked out from the two centres by the few who ask (Moved,
        // VelocityOf).
        e.turnedInStep = false;
        RefreshEntry(e, slot, generation);
    }
    stepDt_ = dt;
    CompactPairs();
    FindPairs();
    MergePairs();
    Deliver();
}

bool PhysicsWorld::Moved(const Entry& e) {
    return Differs(e.box.center, e.previousCenter) || e.turnedInStep;
}

Vector3 PhysicsWorld::VelocityOf(const Entry& e) const {
    return stepDt_ > 0 ? (e.box.center - e.previousCenter) / stepDt_ : Vector3::zero();
}

void PhysicsWorld::CompactPairs() {
    if (deadPairs_ == 0)
        return;
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [](const Pair& p) { return p.dead; }),
        active_.end());
    deadPairs_ = 0;
}

const PhysicsWorld::Pair* PhysicsWorld::FindActive(std::uint64_t key) const {
    auto it = std::lower_bound(active_.begin(), active_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return (it != active_.end() && it->key == key) ? &*it : nullptr;
}

void PhysicsWorld::IgnoreLayers(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= Physics::kLayerCount || layer2 < 0 ||
        layer2 >= Physics::kLayerCount || LayersIgnored(layer1, layer2) == ignore)
        return;
    EnsureRegistered();  // so that an engine reset clears the matrix
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    ignoredLayers_[a] ^= 1u << layer2;
    if (a != b)
        ignoredLayers_[b] ^= 1u << layer1;
    matrixChanged_ = true;
}

bool PhysicsWorld::LayersIgnored(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= Physics::kLayerCount || layer2 < 0 ||
        layer2 >= Physics::kLayerCount)
        return false;
    return (ignoredLayers_[static_cast<std::size_t>(layer1)] >> layer2) & 1u;
}

void PhysicsWorld::SetLayerOf(Entry& e) const {
    const int layer = e.object->layer();
    const bool known = layer >= 0 && layer < Physics::kLayerCount;
    e.layerBit = known ? 1u << layer : 0;
    e.ignoredLayers = known ? ignoredLayers_[static_cast<std::size_t>(layer)] : 0;
}

void PhysicsWorld::RefreshLayers() {
    if (!matrixChanged_ && pairLayerClock_ == GameObject::layerClock())
        return;
    matrixChanged_ = false;
    pairLayerClock_ = GameObject::layerClock();
    for (Entry& e : entries_)
        SetLayerOf(e);
}

void PhysicsWorld::FindPairs() {
    RefreshLayers();
    const std::size_t n = sweep_.size();
    // Insertion sort: near-linear on the almost sorted order of the last step.
    for (std::size_t i = 1; i < n; ++i) {
        if (!(sweep_[i - 1].bounds.min.z > sweep_[i].bounds.min.z))
            continue;
        const Slot v = sweep_[i];
        const float z = v.bounds.min.z;
        std::size_t j = i;
        while (j > 0 && sweep_[j - 1].bounds.min.z > z) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = v;
    }

    current_.clear();
    found_.clear();
    std::size_t contacts = 0;
    // Nothing below adds or removes entries, so the tables stay where they are.
    const Slot* const slots = sweep_.data();
    const Slot* const slotsEnd = slots + n;
    const Entry* const entries = entries_.data();
    for (const Slot* pa = slots; pa != slotsEnd; ++pa) {
        const Slot& sa = *pa;
        if (!sa.usable)
            continue;
        const Bounds a = sa.bounds;
        const Entry& ea = entries[sa.entry];
        for (const Slot* pb = pa + 1; pb != slotsEnd; ++pb) {
            const Slot& sb = *pb;
            if (sb.bounds.min.z > a.max.z)
                break;
            // Across the road first: most boxes that reach each other along it are in other
            // lanes (written as Bounds::Overlaps, so undefined bounds still never overlap).
            // Then the overlap on y and z, and who may pair at all: the layers first.
            if (!(a.min.x <= sb.bounds.max.x && sb.bounds.min.x <= a.max.x))
                continue;
            if (!a.Overlaps(sb.bounds) || !sb.usable)
                continue;
            const Entry& eb = entries[sb.entry];
            if ((ea.ignoredLayers & eb.layerBit) || ea.object == eb.object ||
                (ea.body && ea.body == eb.body))
                continue;
            std::uint64_t key = KeyOf(ea.id, eb.id);
            Kind kind = Kind::Trigger;
            if (!ea.collider->isTrigger() && !eb.collider->isTrigger()) {
                // Decided before the box test: two barriers resting on each other never make
                // a contact, so their boxes need no test.
                auto drives = [](const Entry& e) {
                    return e.body && (!e.body->isKinematic() || Moved(e));
                };
                if (!drives(ea) && !drives(eb)) {
                    const Pair* before = activeContacts_ == 0 ? nullptr : FindActive(key);
                    if (!before || before->kind != Kind::Contact)
                        continue;
                }
                kind = Kind::Contact;
                ++contacts;
            }
            if (ea.aligned && eb.aligned ? !OverlapsAligned(ea.box, ea.terms, eb.box, eb.terms)
                                         : !Overlaps(ea.box, eb.box))
                continue;
            const Entry& lo = ea.id < eb.id ? ea : eb;
            const Entry& hi = ea.id < eb.id ? eb : ea;
            Pair p;
            p.key = key;
            p.a = lo.collider;
            p.b = hi.collider;
            p.bodyA = lo.body;
            p.bodyB = hi.body;
            if (kind == Kind::Contact) {  // only contacts tell a velocity
                p.velocityA = VelocityOf(lo);
                p.velocityB = VelocityOf(hi);
            }
            p.kind = kind;
            found_.push_back({key, static_cast<std::uint32_t>(current_.size())});
            current_.push_back(p);
        }
    }
    activeContacts_ = contacts;  // the merge makes this step's pairs the table
    // Keys are unique, so any sort gives the one order.
    std::sort(found_.begin(), found_.end(),
              [](const FoundPair& x, const FoundPair& y) { return x.key < y.key; });
}

void PhysicsWorld::MergePairs() {
    ended_.clear();
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < active_.size() || j < found_.size()) {
        if (j == found_.size() || (i < active_.size() && active_[i].key < found_[j].key)) {
            ended_.push_back(active_[i++]);
            continue;
        }
        Pair& now = current_[found_[j++].index];
        if (i < active_.size() && active_[i].key == now.key) {
            const Pair& before = active_[i++];
            if (before.kind == now.kind) {
                now.toldA = before.toldA;
                now.toldB = before.toldB;
                merged_.push_back(now);
                continue;
            }
            ended_.push_back(before);
        }
        now.fresh = true;
        merged_.push_back(now);
    }
    std::swap(active_, merged_);
    merged_.clear();
    current_.clear();
    found_.clear();
}

void PhysicsWorld::Deliver() {
    // Every exit first, so a volume's count drops before new arrivals are added; then
    // trigger news before contact news, so a contact handler sees the volumes this step
    // filled (the player's crash test asks whether the car it hit is inside its front zone).
    DeliverExits(Kind::Trigger);
    DeliverExits(Kind::Contact);
    ended_.clear();
    DeliverOngoing(Kind::Trigger);
    // The table holds no more contacts than the search counted (none join it while it is
    // told), most steps none at all.
    if (activeContacts_ != 0)
        DeliverOngoing(Kind::Contact);
}

void PhysicsWorld::DeliverExits(Kind kind) {
    // The ended pairs are out of the active table: removals during delivery cannot reach
    // them, and each side hears its exit only while its object is still active.
    for (std::size_t i = 0; i < ended_.size(); ++i) {
        if (ended_[i].kind != kind)
            continue;
        const Pair p = ended_[i];
        const unsigned message = MessageOf(kind, Phase::Exit);
        if (p.toldA && Hears(p, true, message))
            Tell(p, true, Phase::Exit);
        if (p.toldB && Hears(p, false, message))
            Tell(p, false, Phase::Exit);
    }
}

void PhysicsWorld::DeliverOngoing(Kind kind) {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i].dead || active_[i].kind != kind)
            continue;
        Phase phase = active_[i].fresh ? Phase::Enter : Phase::Stay;
        const unsigned message = MessageOf(kind, phase);
        active_[i].fresh = false;
        active_[i].toldA = true;
        if (Hears(active_[i], true, message)) {
            Tell(Pair(active_[i]), true, phase);
            // A scene loaded from a handler empties the table; its size is re-read for that.
            if (i >= active_.size() || active_[i].dead)
                continue;
        }
        active_[i].toldB = true;
        if (Hears(active_[i], false, message))
            Tell(Pair(active_[i]), false, phase);
    }
}

unsigned PhysicsWorld::MessageOf(Kind kind, Phase phase) {
    if (kind == Kind::Trigger)
        return phase == Phase::Enter  ? Component::kTriggerEnter
               : phase == Phase::Stay ? Component::kTriggerStay
                                      : Component::kTriggerExit;
    return phase == Phase::Enter  ? Component::kCollisionEnter
           : phase == Phase::Stay ? Component::kCollisionStay
                                  : Component::kCollisionExit;
}

bool PhysicsWorld::Hears(const Pair& p, bool sideA, unsigned message) const {
    // Exits waiting to go out leave with the next Tell, whoever it reaches.
    if (!leaving_.empty())
        return true;
    const Collider* self = sideA ? p.a : p.b;
    const Rigidbody* selfBody = sideA ? p.bodyA : p.bodyB;
    return (self->gameObject().physicsListeners() & message) ||
           (selfBody && (selfBody->gameObject().physicsListeners() & message));
}

void PhysicsWorld::Tell(const Pair& p, bool sideA, Phase phase) {
    ++telling_;
    TellReceivers(p, sideA, phase);
    if (--telling_ == 0 && !leaving_.empty())
        FlushExits();
}

void PhysicsWorld::TellReceivers(const Pair& p, bool sideA, Phase phase) {
    Collider* self = sideA ? p.a : p.b;
    Collider* other = sideA ? p.b : p.a;
    Rigidbody* selfBody = sideA ? p.bodyA : p.bodyB;
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (selfBody && &selfBody->gameObject() != targets[0])
        targets[1] = &selfBody->gameObject();

    const unsigned message = MessageOf(p.kind, phase);
    if (p.kind == Kind::Trigger) {
        for (GameObject* go : targets) {
            if (!go)
                continue;
            ForEachReceiver(*go, message, [&](Component& c) {
                switch (phase) {
                    case Phase::Enter:
                        c.OnTriggerEnter(*other);
                        break;
                    case Phase::Stay:
                        c.OnTriggerStay(*other);
                        break;
                    case Phase::Exit:
                        c.OnTriggerExit(*other);
                        break;
                }
            });
        }
        return;
    }
    Collision collision;
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = sideA ? p.bodyB : p.bodyA;
    collision.relativeVelocity = sideA ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
    for (GameObject* go : targets) {
        if (!go)
            continue;
        ForEachReceiver(*go, message, [&](Component& c) {
            switch (phase) {
                case Phase::Enter:
                    c.OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    c.OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    c.OnCollisionExit(collision);
                    break;
            }
        });
    }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::ListAdded(int index) {
    const GameObject& go = *entries_[static_cast<std::size_t>(index)].object;
    for (MaskList& list : maskLists_)
        if (list.used && OnLayers(go, list.mask))
            list.entries.push_back(index);  // the highest index: the list stays ascending
}

void PhysicsWorld::ListRemoved(int index, int last) {
    // The last entry took the removed one's slot: its index moves down to there.
    for (MaskList& list : maskLists_) {
        if (!list.used)
            continue;
        auto& v = list.entries;
        if (auto it = std::lower_bound(v.begin(), v.end(), index); it != v.end() && *it == index)
            v.erase(it);
        if (index != last && !v.empty() && v.back() == last) {
            v.pop_back();
            v.insert(std::lower_bound(v.begin(), v.end(), index), index);
        }
    }
}

const std::vector<int>& PhysicsWorld::EntriesOnLayers(std::uint32_t mask) {
    if (maskClock_ != GameObject::layerClock()) {
        maskClock_ = GameObject::layerClock();
        for (MaskList& list : maskLists_)
            list.used = false;
    }
    MaskList* slot = nullptr;
    for (MaskList& list : maskLists_) {
        if (list.used && list.mask == mask)
            return list.entries;
        if (!slot && !list.used)
            slot = &list;
    }
    if (!slot) {
        slot = &maskLists_[nextMaskList_];
        nextMaskList_ = (nextMaskList_ + 1) % maskLists_.size();
    }
    slot->used = true;
    slot->mask = mask;
    slot->entries.clear();
    if (slot->entries.capacity() < static_cast<std::size_t>(kInitialCapacity))
        slot->entries.reserve(kInitialCapacity);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (OnLayers(*entries_[i].object, mask))
            slot->entries.push_back(static_cast<int>(i));
    return slot->entries;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    RayCast ray{origin, direction, maxDistance, &hit};
    CastBatch(&ray, 1, static_cast<std::uint32_t>(layerMask), hitTriggers);
    return ray.found;
}

void PhysicsWorld::CastRays(RayCast* rays, std::size_t count, int layerMask, bool hitTriggers) {
    for (std::size_t first = 0; first < count; first += kRayBatch)
        CastBatch(rays + first, std::min(kRayBatch, count - first),
                  static_cast<std::uint32_t>(layerMask), hitTriggers);
}

void PhysicsWorld::CastBatch(RayCast* rays, std::size_t count, std::uint32_t mask,
                             bool hitTriggers) {
    // The rays still looking, each with its direction and the reach left to it (the distance
    // of its nearest hit so far). Each meets the colliders as a walk of its own would, so
    // sharing the walk changes no answer: only the work per collider is done once for all.
    struct Looking {
        RayCast* ray;
        Vector3 origin, dir;
        float best;
    };
    std::array<Looking, kRayBatch> looking;
    std::size_t left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        RayCast& ray = rays[i];
        ray.found = false;
        const Vector3 dir = ray.direction.normalized();
        if (dir == Vector3::zero() || !(ray.maxDistance >= 0))
            continue;
        looking[left++] = {&ray, ray.origin, dir, ray.maxDistance};
    }
    // Every hit lies on a ray within its reach, so inside the bounds of the rays' segments.
    Vector3 low{FLT_MAX, FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (std::size_t k = 0; k < left; ++k) {
        const Looking& r = looking[k];
        for (const Vector3 p : {r.origin, r.origin + r.dir * r.best}) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    const float reach = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(low.z),
                                  std::fabs(high.x), std::fabs(high.y), std::fabs(high.z)});
    OrientedBox box;
    // Only the colliders on the mask's layers, met in the order a walk over all would meet
    // them: of two hits at one distance the first in entries_ keeps winning.
    for (const int index : EntriesOnLayers(mask)) {
        if (left == 0)
            return;
        Entry& e = entries_[static_cast<std::size_t>(index)];
        BoxShape& shape = rayShapes_[static_cast<std::size_t>(index)];
        if ((!hitTriggers && e.collider->isTrigger()) || e.collider->state().destroyRequested)
            continue;
        Vector3 center, size;
        if (e.plainBox) {
            center = e.plainBox->center;
            size = e.plainBox->size;
        } else if (!e.collider->LocalBox(center, size)) {
            continue;
        }
        // Objects move between steps (FixedUpdate runs before the step), so rays read the
        // current placement, not the last step's cache.
        bool doomed = false;
        const Transform* top = nullptr;
        switch (RayChainChangedSince(*e.object, e.poseStamp, doomed, top)) {
            case Change::None:
                break;
            case Change::TopMoved:
                e.pose.position = e.nested ? e.turned + top->localPosition() : top->localPosition();
                e.poseStamp = Transform::changeClock();
                break;
            case Change::Positions:
                e.pose.position = PositionOf(*e.object, e.turned);
                e.poseStamp = Transform::changeClock();
                break;
            case Change::Other:
                e.pose = PoseOf<Pose>(*e.object, e.turned, e.nested);
                e.poseStamp = Transform::changeClock();
                break;
        }
        if (doomed)
            continue;
        const Pose& pose = e.pose;
        // Cheap reject against the box's bounding sphere before the box is placed.
        Entry::SphereKey& key = e.sphereKey;
        if (!e.sphereKept || !SameBits(pose.rotation, key.rotation) ||
            !SameBits(pose.scale, key.scale) || !SameBits(center, key.center) ||
            !SameBits(size, key.size)) {
            key = {pose.rotation, pose.scale, center, size};
            e.sphereKept = true;
            e.sphereOffset = pose.rotation * Vector3::Scale(pose.scale, center);
            e.sphereRadius = Vector3::Scale(size, pose.scale).magnitude() * 0.5f;
            shape = BoxShape::Of(pose.rotation.normalized(), pose.scale, center, size);
        }
        const Vector3 c = pose.position + e.sphereOffset;
        const float radius = e.sphereRadius;
        // The box lies in the ball of that radius about its centre (the sphere's own centre
        // takes the rotation as it is, not normalised, so it may lie elsewhere), and a box the
        // ray test finds hit lies within its rounding (of the coordinates it subtracts) of the
        // ray: a ball clear of the rays' bounds by the margin below, many times that rounding,
        // holds no hit. Values out of range make the margin infinite or undefined, and such a
        // box is never passed over here.
        const Vector3 middle = pose.position + shape.turnedOffset;
        const float margin = 1e-3f + 1e-5f * (std::fabs(middle.x) + std::fabs(middle.y) +
                                              std::fabs(middle.z) + radius + reach);
        const float clear = radius + margin;
        if (middle.x - clear > high.x || middle.x + clear < low.x || middle.z - clear > high.z ||
            middle.z + clear < low.z || middle.y - clear > high.y || middle.y + clear < low.y)
            continue;
        bool placed = false;
        // Whether the last origin tested (rays often share one: a car looking both ways)
        // lies inside the box, where no ray from it hits the box.
        bool tested = false, inside = false;
        Vector3 testedOrigin;
        for (std::size_t k = 0; k < left;) {
            Looking& r = looking[k];
            const Vector3 toCenter = c - r.origin;
            const float along = Vector3::Dot(toCenter, r.dir);
            if (along < -radius || along - radius > r.best ||
                toCenter.sqrMagnitude() - along * along > radius * radius) {
                ++k;
                continue;
            }
            if (!placed) {
                box = shape.At(pose.position);
                placed = true;
            }
            if (!tested || !SameBits(testedOrigin, r.origin)) {
                inside = StartsInside(r.origin, box);
                tested = true;
                testedOrigin = r.origin;
            }
            float d = 0;
            if (inside || !RayHitsBox(r.origin, r.dir, r.best, box, d) ||
                (r.ray->found && d >= r.best)) {
                ++k;
                continue;
            }
            r.ray->found = true;
            r.best = d;
            if (!r.ray->hit) {
                r = looking[--left];  // answered: any hit will do
                continue;
            }
            r.ray->hit->collider = e.collider;
            r.ray->hit->distance = d;
            r.ray->hit->point = r.origin + r.dir * d;
            ++k;
        }
    }
}

// ---------------------------------------------------------------- engine events

void PhysicsWorld::OnReset() {
    for (Entry& e : entries_)
        e.collider->worldIndex_ = -1;
    for (Rigidbody* b : bodies_)
        b->worldIndex_ = -1;
    entries_.clear();
    rayShapes_.clear();
    bodies_.clear();
    bodyIndex_.clear();
    lastBodyIndex_.clear();
    bodyChanged_.clear();
    bodyIndexDirty_ = true;
    sweep_.clear();
    active_.clear();
    current_.clear();
    found_.clear();
    merged_.clear();
    ended_.clear();
    leaving_.clear();
    deadPairs_ = 0;
    activeContacts_ = 0;
    for (MaskList& list : maskLists_)
        list.used = false;
    ignoredLayers_.fill(0);
    matrixChanged_ = true;
}

}  // namespace engine::physics
