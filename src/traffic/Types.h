#pragma once
// Types shared by the race and the traffic code: the object tags every contact and trigger
// test compares, the four lanes and the traffic behaviour kinds.

#include <cstdint>

// Object tags. Only one collider per car carries its car's tag (the root's body collider), so
// each trigger counts a car once; helper volumes (sensors, crash zone, score volume) stay
// "Untagged".
class Tag {
  public:
    static constexpr const char* Player = "Player";
    static constexpr const char* AI = "AI";
    static constexpr const char* Wall = "Wall";
    static constexpr const char* AddTime = "AddTime";
    static constexpr const char* Police = "Police";
};

// The four lanes, an index into RoadSetting::roadWay (x positions, left to right).
enum class Way : std::int32_t { One = 0, Two = 1, Three = 2, Foure = 3 };

// Traffic behaviour chosen at each spawn.
enum class AIType : std::int32_t { Vertical = 0, Chanage = 1 };

// Layers the content puts cars and their sensors on. The traffic and police lane rays test
// layers 2, 10 and 13.
namespace RaceLayers {
inline constexpr int LargeTraffic = 2;  // vans and trucks
inline constexpr int Traffic = 10;      // cars
inline constexpr int Player = 13;       // the player's car body
inline constexpr int Police = 9;        // outside the ray mask: its own lane rays start behind it
inline constexpr int Sensors = 11;      // the traffic cars' sensor volumes
inline constexpr int RayMask = 9220;    // (1 << 2) | (1 << 10) | (1 << 13)
static_assert(RayMask == ((1 << LargeTraffic) | (1 << Traffic) | (1 << Player)));
}  // namespace RaceLayers
