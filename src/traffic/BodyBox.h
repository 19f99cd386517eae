#pragma once
// One collider's world box as last composed, kept where it is read most: each car keeps its own
// body's, and the road's shared table keeps one for any other collider asked about.
//
// The box's offset from the object's world position and its reach per axis depend only on the
// collider's centre and size and the turns and scales of the parent chain, so they are composed
// again only when one of those changed; a move alone adds the new world position to the kept
// offset. Either way the bounds are the same bits as a box composed afresh.

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"

namespace traffic {

class BodyBox {
  public:
    // The world bounds of `collider`'s box and which way it faces along the road (+1 toward
    // world +z, -1 away). False without a box shape.
    // Inline where it is read: most reads find the box where it was, a few compares.
    [[gnu::always_inline]] inline bool Read(const engine::Collider& collider,
                                            engine::physics::Bounds& out, float& heading);

    // The collider the box was last composed for (nullptr before the first read).
    const engine::Collider* collider() const { return collider_; }
    // The z of the collider's forward axis in the world (`transform().forward().z`), as of the
    // last read that returned true.
    float forwardZ() const { return forwardZ_; }

    // How many boxes have been composed from scratch since start-up, by every keeper.
    static std::uint64_t Compositions();

  private:
    // The collider's centre and size bit for bit: compared as three words, it tells a box that
    // is still the one composed from one that changed (a sign of zero or a NaN included, which
    // only makes it compose again: the same inputs compose the same bits).
    struct Local {
        engine::Vector3 center, size;
    };
    using Bits = std::array<std::uint64_t, 3>;
    static_assert(sizeof(Local) == sizeof(Bits));

    void Compose(const engine::Collider& collider, const engine::Transform& t, const Local& local,
                 const Bits& bits);

    const engine::Collider* collider_ = nullptr;
    const engine::Transform* transform_ = nullptr;
    std::uint64_t stamp_ = 0;  // Transform::changeClock() when the bounds were placed
    Bits box_{};               // the collider's centre and size when composed
    engine::Vector3 offset_, reach_;
    engine::physics::Bounds bounds_;
    float forwardZ_ = 1;
    float heading_ = 1;
};

bool BodyBox::Read(const engine::Collider& collider, engine::physics::Bounds& out, float& heading) {
    Local local;
    if (const engine::BoxCollider* box = engine::PlainBoxOf(collider)) {
        local = {box->center, box->size};
    } else if (!collider.LocalBox(local.center, local.size)) {
        return false;
    }
    Bits bits;
    std::memcpy(bits.data(), &local, sizeof bits);
    const engine::Transform& t = collider.transform();
    bool moved = false;
    if (collider_ != &collider || transform_ != &t ||
        ((box_[0] ^ bits[0]) | (box_[1] ^ bits[1]) | (box_[2] ^ bits[2])) != 0) {
        Compose(collider, t, local, bits);
        moved = true;
    } else {
        const std::uint64_t stamp = stamp_;
        for (const engine::Transform* p = &t; p; p = p->parent()) {
            if (p->shapeStamp() > stamp) {
                Compose(collider, t, local, bits);
                moved = true;
                break;
            }
            moved = moved || p->changeStamp() > stamp;
        }
    }
    if (moved) {
        const engine::Vector3 c = t.position() + offset_;
        bounds_ = {c - reach_, c + reach_};
        stamp_ = engine::Transform::changeClock();
    }
    out = bounds_;
    heading = heading_;
    return true;
}

}  // namespace traffic
