#pragma once
// The endless road: a short ring of segments; each time the player crosses a marker the next
// segment in ring order jumps ahead by `distance` (the ring's length, for a seamless road).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

class RoadSetting : public engine::Component {
  public:
    static RoadSetting* Instance;

    std::vector<engine::GameObject*> roads;  // the segments, in ring order
    std::vector<float> roadWay;              // x of the four lanes, indexed by Way
    std::int32_t currentRoad = 0;            // next segment to move
    float distance = 0;                      // how far a segment jumps along z
    bool b = false;                          // jump toward -z instead of +z
    engine::Vector3 v;                       // new local position of the moved segment

    void Awake() override;
    void OnDestroy() override;
    void SetNextRoad();
};
