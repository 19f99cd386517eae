#include "traffic/RoadBodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

// Any other collider's box, kept by collider address, each collider in its own slot (the next
// free one after its home slot), so how the colliders happen to lie in memory never makes two of
// them push each other out. Destroyed colliders keep their slots; when the table is three
// quarters full it is emptied and every box is composed afresh on its next ask.
constexpr std::size_t kPlacedSlots = 512;  // a power of two
constexpr std::size_t kPlacedMostUsed = kPlacedSlots / 4 * 3;
struct PlacedTable {
    std::array<BodyBox, kPlacedSlots> slots{};
    std::size_t used = 0;
};
PlacedTable& Placed() {
    static PlacedTable table;
    return table;
}

BodyBox& SlotOf(const engine::Collider* collider) {
    PlacedTable& table = Placed();
    const auto key = reinterpret_cast<std::uintptr_t>(collider);
    const std::size_t home = (key >> 4 ^ key >> 12) & (kPlacedSlots - 1);
    std::size_t i = home;
    while (table.slots[i].collider()) {
        if (table.slots[i].collider() == collider)
            return table.slots[i];
        i = (i + 1) & (kPlacedSlots - 1);
    }
    if (table.used >= kPlacedMostUsed) {
        table.slots.fill(BodyBox{});
        table.used = 0;
        i = home;
    }
    ++table.used;
    return table.slots[i];  // empty: its first read composes the box and claims it
}

}  // namespace

bool WorldBoundsOf(const engine::Collider& collider, engine::physics::Bounds& out, float& heading) {
    return SlotOf(&collider).Read(collider, out, heading);
}

std::uint64_t BoxCompositions() {
    return BodyBox::Compositions();
}

bool BoundsOf(const engine::Collider& collider, Body& out) {
    return BoundsOf(SlotOf(&collider), collider, out);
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

Body* RoadBodies::AddRow(const engine::Collider* collider, BodyBox& box) {
    if (!collider || count_ >= kMax || !collider->gameObject().activeInHierarchy())
        return nullptr;
    Body& b = bodies_[count_];
    if (!BoundsOf(box, *collider, b))
        return nullptr;
    ++count_;
    return &b;
}

void RoadBodies::Add(const engine::Collider* collider, BodyBox& box, float roadSpeed) {
    if (Body* b = AddRow(collider, box))
        b->roadSpeed = roadSpeed;
}

// A traffic car's body is on the car's own object: its box's forward axis is the car's.
void RoadBodies::Add(const CarAI& car) {
    BodyBox& box = car.PlacedBody();
    if (Body* b = AddRow(car.Body(), box))
        b->roadSpeed = car.RoadSpeed(box.forwardZ());
}

Body* RoadBodies::RowOf(const engine::Collider& collider, std::size_t& hint) {
    const engine::GameObject* owner = &collider.gameObject();
    if (hint < count_ && bodies_[hint].owner == owner)
        return &bodies_[hint];
    for (std::size_t i = 0; i < count_; ++i)
        if (bodies_[i].owner == owner) {
            hint = i;
            return &bodies_[i];
        }
    return nullptr;
}

void RoadBodies::Collect() {
    count_ = 0;
    if (GameMgr* mgr = GameMgr::Instance)
        if (LineCarControl* player = mgr->lineCarControl.get())
            Add(player->collider, player->bodyBox, player->roadSpeed);
    if (GamePlay* play = GamePlay::Instance.get())
        if (PoliceCar* police = play->policeCar)
            Add(police->Body(), police->PlacedBody(), police->RoadSpeed());
    if (PoolW* pool = PoolW::Instance)
        for (CarAI* car : pool->caraiActive)
            if (car)
                Add(*car);
}

void RoadBodies::Moved(BodyBox& box, const engine::Collider& collider, float roadSpeed) {
    std::size_t hint = kMax;
    Moved(box, collider, roadSpeed, hint);
}

void RoadBodies::Moved(BodyBox& box, const engine::Collider& collider, float roadSpeed,
                       std::size_t& hint) {
    if (Body* row = RowOf(collider, hint)) {
        BoundsOf(box, collider, *row);
        row->roadSpeed = roadSpeed;
    }
}

void RoadBodies::Moved(const CarAI& car, std::size_t& hint) {
    const engine::Collider* collider = car.Body();
    if (!collider)
        return;
    if (Body* row = RowOf(*collider, hint)) {
        BodyBox& box = car.PlacedBody();
        row->roadSpeed =
            BoundsOf(box, *collider, *row) ? car.RoadSpeed(box.forwardZ()) : car.RoadSpeed();
    }
}

float RoadBodies::SafeSpeed(const Body& self, float dir, float limit, const Body** ahead) const {
    const float step = engine::Time::fixedDeltaTime();
    float best = limit;
    for (size_t i = 0; i < count_; ++i) {
        const Body& other = bodies_[i];
        if (!SideBySide(self, other) || other.owner == self.owner)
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
