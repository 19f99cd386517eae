#pragma once
// What traffic and the police car know of the bodies around them on the road: the body box of
// each car (the player's, the police car's, every traffic car's) as world bounds on x and z, and
// how fast it really moves along the road (world z, units per second, pushes included). The
// rules that keep cars out of each other read these: a car brakes for the body ahead of it in
// its lane, and a sideways move waits until the space beside it is free.
//
// One table serves the whole physics step: it is filled by the first car that asks in a step,
// and every car that moves afterwards writes its new box back, so later askers see it where it
// is now.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Physics.h"
#include "traffic/BodyBox.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class CarAI;

namespace traffic {

struct Body {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    float roadSpeed = 0;  // along world +z, units per second
    float heading = 1;    // +1 facing world +z, -1 facing -z (oncoming)
    const engine::GameObject* owner = nullptr;
};

// The gap the keep-out rules hold between two bodies, in units.
inline constexpr float kKeepGap = 0.5f;
// The firmest braking the keep-out rules plan with, units per second per second.
inline constexpr float kPlannedBrake = 8.0f;

// The world x and z bounds of a body collider. False without a box shape.
bool BoundsOf(const engine::Collider& collider, Body& out);
// The same, read through the box its car keeps for it.
[[gnu::always_inline]] inline bool BoundsOf(BodyBox& box, const engine::Collider& collider,
                                            Body& out) {
    engine::physics::Bounds b;
    if (!box.Read(collider, b, out.heading))
        return false;
    out.minX = b.min.x;
    out.maxX = b.max.x;
    out.minZ = b.min.z;
    out.maxZ = b.max.z;
    out.owner = &collider.gameObject();
    return true;
}

// The world bounds of a collider's box and which way it faces along the road (+1 toward world
// +z, -1 away), kept for the collider in a shared table (see BodyBox). False without a box
// shape.
bool WorldBoundsOf(const engine::Collider& collider, engine::physics::Bounds& out, float& heading);
// How many boxes WorldBoundsOf has composed from scratch since start-up.
std::uint64_t BoxCompositions();

class RoadBodies {
  public:
    static constexpr std::size_t kMax = 40;

    // The table for this physics step (filled on the first call of a step).
    static RoadBodies& Now();

    // Makes the next Now() fill the table again (after the world was moved as a whole).
    static void Invalidate();

    // Writes a body's new box (read through the box its car keeps) and speed after it moved.
    // `hint`, when given, is the row to try first and receives the body's row (a car keeps it
    // from step to step).
    void Moved(BodyBox& box, const engine::Collider& collider, float roadSpeed);
    void Moved(BodyBox& box, const engine::Collider& collider, float roadSpeed, std::size_t& hint);
    // The same for a traffic car, whose speed along the road is worked out from its box's turn.
    void Moved(const CarAI& car, std::size_t& hint);

    std::size_t size() const { return count_; }
    const Body& operator[](std::size_t i) const { return bodies_[i]; }

    // The highest speed along `dir` (+1 or -1: world +z or -z) at which `self` can still stop
    // kKeepGap behind the nearest body ahead of it in its lane moving its way (braking at
    // kPlannedBrake); `limit` when there is none. A body coming the other way is not braked
    // for. `ahead`, when given, receives that body.
    float SafeSpeed(const Body& self, float dir, float limit, const Body** ahead = nullptr) const;

    // Whether `self` moved sideways to [minX, maxX] would come within kKeepGap of a body it does
    // not share a lane with yet, or cut in so close ahead of or behind one that braking could
    // not hold the gap. `dir` and `speed` are its direction and speed along the road.
    bool SpaceTaken(const Body& self, float minX, float maxX, float dir, float speed) const;

  private:
    void Collect();
    // The next row, filled with the collider's box (the caller writes its speed); nullptr, and
    // no row taken, when the table is full or the collider is inactive or has no box.
    Body* AddRow(const engine::Collider* collider, BodyBox& box);
    void Add(const engine::Collider* collider, BodyBox& box, float roadSpeed);
    void Add(const CarAI& car);
    // The collider's row, tried first at `hint`, which receives it when found elsewhere.
    Body* RowOf(const engine::Collider& collider, std::size_t& hint);

    std::array<Body, kMax> bodies_{};
    std::size_t count_ = 0;
    double stamp_ = -1;
    const void* scene_ = nullptr;
};

}  // namespace traffic
