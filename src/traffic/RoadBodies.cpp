#include "traffic/RoadBodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/LineCarControl.h"
#include "traffic/CarAI.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"

namespace traffic {
namespace {

// Along the road, how far past the rear of `self` (in `dir`) the front of `other` starts: the
// free road between them, negative when they overlap along z.
float GapAhead(const Body& self, const Body& other, float dir) {
    return dir > 0 ? other.minZ - self.maxZ : self.minZ - other.maxZ;
}

float Centre(const Body& b) {
    return 0.5f * (b.minZ + b.maxZ);
}

constexpr float kDropBack = 5.0f;  // per second: how fast a body inside the gap drops back

// In one lane: the x ranges overlap.
bool SideBySide(const Body& a, const Body& b) {
    return a.minX < b.maxX && b.minX < a.maxX;
}

}  // namespace

namespace {

// A collider's box (centre and size) bit for bit: compared as three words, it tells a box that
// is still the one composed from one that changed (a sign of zero or a NaN included, which only
// makes it compose again: the same inputs compose the same bits).
struct BoxBits {
    std::array<std::uint64_t, 3> words{};
};

struct ColliderBox {
    engine::Vector3 center, size;
};
static_assert(sizeof(ColliderBox) == sizeof(BoxBits));

BoxBits BitsOf(const ColliderBox& local) {
    BoxBits bits;
    std::memcpy(bits.words.data(), &local, sizeof bits.words);
    return bits;
}

bool Same(const BoxBits& a, const BoxBits& b) {
    return ((a.words[0] ^ b.words[0]) | (a.words[1] ^ b.words[1]) | (a.words[2] ^ b.words[2])) == 0;
}

// One collider's box as last composed: its offset from the object's world position and its
// reach per axis depend only on the box and the turns and scales of the parent chain.
struct PlacedBox {
    const engine::Collider* collider = nullptr;
    const engine::Transform* transform = nullptr;
    std::uint64_t stamp = 0;  // Transform::changeClock() when composed
    BoxBits box;              // the collider's centre and size then
    engine::Vector3 offset, reach;
    engine::physics::Bounds bounds;
    float heading = 1;
};

// Kept by collider address, each collider in its own slot (the next free one after its home
// slot), so how the colliders happen to lie in memory never makes two of them push each other
// out. Destroyed colliders keep their slots; when the table is three quarters full it is
// emptied and every box is composed afresh on its next ask.
constexpr std::size_t kPlacedSlots = 512;  // a power of two
constexpr std::size_t kPlacedMostUsed = kPlacedSlots / 4 * 3;
struct PlacedTable {
    std::array<PlacedBox, kPlacedSlots> slots{};
    std::size_t used = 0;
    std::uint64_t compositions = 0;
};
PlacedTable& Placed() {
    static PlacedTable table;
    return table;
}

PlacedBox& SlotOf(const engine::Collider* collider) {
    PlacedTable& table = Placed();
    const auto key = reinterpret_cast<std::uintptr_t>(collider);
    const std::size_t home = (key >> 4 ^ key >> 12) & (kPlacedSlots - 1);
    std::size_t i = home;
    while (table.slots[i].collider) {
        if (table.slots[i].collider == collider)
            return table.slots[i];
        i = (i + 1) & (kPlacedSlots - 1);
    }
    if (table.used >= kPlacedMostUsed) {
        table.slots.fill(PlacedBox{});
        table.used = 0;
        i = home;
    }
    ++table.used;
    return table.slots[i];  // empty: the caller composes the box and claims it
}

}  // namespace

bool WorldBoundsOf(const engine::Collider& collider, engine::physics::Bounds& out, float& heading) {
    ColliderBox local;
    if (const engine::BoxCollider* box = engine::PlainBoxOf(collider)) {
        local = {box->center, box->size};
    } else if (!collider.LocalBox(local.center, local.size)) {
        return false;
    }
    const engine::Transform& t = collider.transform();
    PlacedBox& slot = SlotOf(&collider);
    const BoxBits box = BitsOf(local);
    bool compose = slot.collider != &collider || slot.transform != &t || !Same(slot.box, box);
    bool moved = false;
    if (!compose) {
        const std::uint64_t stamp = slot.stamp;
        for (const engine::Transform* p = &t; p; p = p->parent()) {
            if (p->shapeStamp() > stamp) {
                compose = true;
                break;
            }
            moved = moved || p->changeStamp() > stamp;
        }
    }
    if (compose) {
        ++Placed().compositions;
        const engine::Quaternion rotation = t.rotation();
        const auto placed = engine::physics::OrientedBox::FromPose(
            engine::Vector3::zero(), rotation, t.lossyScale(), local.center, local.size);
        slot.collider = &collider;
        slot.transform = &t;
        slot.box = box;
        slot.offset = placed.center;
        slot.reach = engine::physics::ReachOf(placed);
        slot.heading = (rotation * engine::Vector3::forward()).z >= 0 ? 1.0f : -1.0f;
        moved = true;
    }
    if (moved) {
        const engine::Vector3 c = t.position() + slot.offset;
        slot.bounds = {c - slot.reach, c + slot.reach};
        slot.stamp = engine::Transform::changeClock();
    }
    out = slot.bounds;
    heading = slot.heading;
    return true;
}

std::uint64_t BoxCompositions() {
    return Placed().compositions;
}

bool BoundsOf(const engine::Collider& collider, Body& out) {
    engine::physics::Bounds b;
    if (!WorldBoundsOf(collider, b, out.heading))
        return false;
    out.minX = b.min.x;
    out.maxX = b.max.x;
    out.minZ = b.min.z;
    out.maxZ = b.max.z;
    out.owner = &collider.gameObject();
    return true;
}

namespace {
RoadBodies& Table() {
    static RoadBodies table;
    return table;
}
}  // namespace

void RoadBodies::Invalidate() {
    Table().stamp_ = -1;
}

RoadBodies& RoadBodies::Now() {
    RoadBodies& table = Table();
    const double stamp = engine::Time::fixedTime();
    const void* scene = PoolW::Instance;
    if (stamp != table.stamp_ || scene != table.scene_) {
        table.stamp_ = stamp;
        table.scene_ = scene;
        table.Collect();
    }
    return table;
}

void RoadBodies::Add(const engine::Collider* collider, float roadSpeed) {
    if (!collider || count_ >= kMax || !collider->gameObject().activeInHierarchy())
        return;
    Body& b = bodies_[count_];
    if (!BoundsOf(*collider, b))
        return;
    b.roadSpeed = roadSpeed;
    ++count_;
}

std::size_t RoadBodies::RowOf(const engine::Collider& collider, std::size_t hint) const {
    const engine::GameObject* owner = &collider.gameObject();
    if (hint < count_ && bodies_[hint].owner == owner)
        return hint;
    for (std::size_t i = 0; i < count_; ++i)
        if (bodies_[i].owner == owner)
            return i;
    return kMax;
}

void RoadBodies::Collect() {
    count_ = 0;
    if (GameMgr* mgr = GameMgr::Instance)
        if (LineCarControl* player = mgr->lineCarControl.get())
            Add(player->collider, player->roadSpeed);
    if (GamePlay* play = GamePlay::Instance.get())
        if (PoliceCar* police = play->policeCar)
            Add(police->Body(), police->RoadSpeed());
    if (PoolW* pool = PoolW::Instance)
        for (CarAI* car : pool->caraiActive)
            if (car)
                Add(car->Body(), car->RoadSpeed());
}

void RoadBodies::Moved(const engine::Collider& collider, float roadSpeed) {
    std::size_t hint = kMax;
    Moved(collider, roadSpeed, hint);
}

void RoadBodies::Moved(const engine::Collider& collider, float roadSpeed, std::size_t& hint) {
    const std::size_t row = RowOf(collider, hint);
    if (row == kMax)
        return;
    hint = row;
    BoundsOf(collider, bodies_[row]);
    bodies_[row].roadSpeed = roadSpeed;
}

float RoadBodies::SafeSpeed(const Body& self, float dir, float limit, const Body** ahead) const {
    const float step = engine::Time::fixedDeltaTime();
    float best = limit;
    for (size_t i = 0; i < count_; ++i) {
        const Body& other = bodies_[i];
        if (other.owner == self.owner || !SideBySide(self, other))
            continue;
        if ((Centre(other) - Centre(self)) * dir <= 0)
            continue;  // behind, or level
        if (other.heading * dir < 0)
            continue;  // coming the other way
        const float theirs = std::max(0.0f, other.roadSpeed * dir);
        // The body ahead may have made its move of this step already: only the gap there is
        // now counts, less what the asker covers in this step. Inside the gap (the body ahead
        // slowed faster than planned for) it drops back out of it, but never into reverse.
        const float room = GapAhead(self, other, dir) - kKeepGap - theirs * step;
        const float safe = room >= 0 ? theirs + std::sqrt(2.0f * kPlannedBrake * room)
                                     : std::max(0.0f, theirs + kDropBack * room);
        if (safe < best) {
            best = safe;
            if (ahead)
                *ahead = &other;
        }
    }
    return best;
}

bool RoadBodies::SpaceTaken(const Body& self, float minX, float maxX, float dir,
                            float speed) const {
    for (size_t i = 0; i < count_; ++i) {
        const Body& other = bodies_[i];
        if (other.owner == self.owner || SideBySide(self, other))
            continue;  // the lane it is in already: braking for those is SafeSpeed's
        if (!(minX < other.maxX + kKeepGap * 0.5f && other.minX - kKeepGap * 0.5f < maxX))
            continue;
        const float theirs = other.roadSpeed * dir;
        const bool otherAhead = (Centre(other) - Centre(self)) * dir > 0;
        const float gap = otherAhead ? GapAhead(self, other, dir) : GapAhead(other, self, dir);
        if (gap < kKeepGap)
            return true;
        // Closing speed of whichever of the two is behind.
        const float closing = otherAhead ? speed - theirs : theirs - speed;
        if (closing > 0 && gap < kKeepGap + closing * closing / (2.0f * kPlannedBrake) + 1.0f)
            return true;
    }
    return false;
}

}  // namespace traffic
