#pragma once
// The race parts of a car model: driving component, engine sound, collider, camera mounts and
// carrier, leaning body with its lights and flame, wheels, dashboard, mirror camera and the
// player-side trigger volumes. One model of the eleven is a motorbike.

#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace content {

// The catalogue id of the motorbike (the top model of the garage).
inline constexpr int kMotorbikeId = 10;

struct CarShape {
    int id = 0;
    engine::Vector3 bodySize;   // width, height, length of the lower body
    engine::Vector3 cabinSize;  // width, height, length of the cabin
    float cabinOffsetZ = 0;
    engine::MaterialPtr bodyMaterial;
};

// Builds "Body" (the leaning, sliding body with its shell, cabin and lights) and every other
// race part under `root`, which is tagged "Player".
void BuildRaceCarParts(const CarShape& shape, engine::GameObject& root);

}  // namespace content
