#pragma once
// Dimensions of the road the race scenes share. The ring is six 100-unit segments; a segment
// jumps by the ring's length, so the road stays seamless.

namespace content::road {

inline constexpr int kSegments = 6;
inline constexpr float kSegmentLength = 100.0f;
inline constexpr float kRingLength = kSegments * kSegmentLength;  // RoadSetting::distance
inline constexpr float kStartZ = -50.0f;                          // rear end of the first segment
inline constexpr float kMarkerAhead = 50.0f;  // a segment's marker lies this far past its end
inline constexpr float kLaneWidth = 3.5f;
inline constexpr float kLanes[4] = {-5.25f, -1.75f, 1.75f, 5.25f};  // x of Way One..Foure
inline constexpr float kHalfWidth = 7.0f;                           // asphalt edge
inline constexpr float kWallThickness = 0.5f;
inline constexpr float kWallHeight = 1.0f;
inline constexpr float kVergeOuter = kHalfWidth + 5.0f;  // the road's own verges end here
// The night city's pavement runs from just behind the barrier over the verge: there the verge
// stops where the pavement starts (what lies under the pavement would be drawn for nothing).
inline constexpr float kPavementInner = kHalfWidth + 0.7f;
inline constexpr float kPavementWidth = 4.8f;
inline constexpr float kMarkerHeight = 3.0f;   // above the barriers, across the car bodies
inline constexpr float kGroundOuter = 260.0f;  // the scenery's flat ground reaches this far out

// The spawn row rides kSpawnAhead in front of the player (GameMgr moves it).
inline constexpr float kSpawnAhead = 100.0f;
inline constexpr float kSpawnVolumeLength = 24.0f;  // longer than two buses end to end
inline constexpr float kSpawnVolumeWidth = 3.0f;
inline constexpr float kHideBehind = 30.0f;  // traffic this far behind the player goes home
inline constexpr float kHideAhead = 170.0f;  // and traffic that ran this far ahead
inline constexpr float kGateAhead = 20.0f;   // the time gate lands this far past the spawn row

// The near-miss volume around the player: its own lane and the neighbouring ones.
inline constexpr float kScoreVolumeWidth = 7.0f;
inline constexpr float kScoreVolumeLength = 12.0f;

}  // namespace content::road
