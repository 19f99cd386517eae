/*
 * Recycles road pieces in a ring: each SetNextRoad call shifts the piece at currentRoad along
 * local z, then steps the index on, wrapping at the end.
 */
#include "traffic/RoadSetting.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

RoadSetting* RoadSetting::Instance = nullptr;

void RoadSetting::Awake() {
    Instance = this;
    v = engine::Vector3(0, 0, 0);
}

void RoadSetting::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void RoadSetting::SetNextRoad() {
    const auto count = static_cast<std::int32_t>(roads.size());
    if (count == 0)
        return;
    if (currentRoad < 0 || currentRoad >= count)
        currentRoad = 0;
    if (count >= 5) {
        for (engine::GameObject* road : roads)
            road->SetActive(true);
        // With five pieces and currentRoad 0, pieces 0 and 4 go dark. A moved piece stays hidden
        // through the next call and shows again on the one after.
        const std::int32_t before = currentRoad == 0 ? count - 1 : currentRoad - 1;
        roads[static_cast<size_t>(currentRoad)]->SetActive(false);
        roads[static_cast<size_t>(before)]->SetActive(false);
    }
    engine::Transform& moved = roads[static_cast<size_t>(currentRoad)]->transform();
    const float z = moved.localPosition().z;
    v.z = b ? z - distance : z + distance;
    moved.localPosition(v);
    currentRoad += 1;
    if (currentRoad >= count)
        currentRoad = 0;
}
