#pragma once
// The race parts of a car model: driving component, engine sound, collider, camera mounts and
// carrier, leaning body with its lights and flame, wheels, dashboard, mirror camera and the
// player-side trigger volumes. One model of the eleven is a motorbike.

#include <vector>

#include "content/CarBodies.h"
#include "content/WheelRoll.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace content {

// The catalogue id of the motorbike (the top model of the garage).
inline constexpr int kMotorbikeId = 10;

struct CarShape {
    int id = 0;
    engine::Vector3 bodySize;  // width, height, length of the solid box
    CarBodyRecipe look;
    engine::MaterialPtr bodyMaterial;
};

// Where the rear-view mirror draws, in 0..1 of the window: x, y (from the bottom), width,
// height. The race interface keeps its read-outs out of this strip.
inline constexpr float kMirrorViewport[4] = {0.36f, 0.86f, 0.28f, 0.12f};

// Hides the cabin's glass while the camera sits at the driver's eyes (the cockpit view looks
// out through the open frame) and shows it again from any other mount.
class CabinGlass : public engine::Component {
  public:
    static constexpr bool kOnlyLooks = true;  // no hooks while nobody sees the scene
    engine::GameObject* glass = nullptr;
    engine::Transform* eye = nullptr;
    engine::Transform* camera = nullptr;
    void LateUpdate() override;
};

// Turns the wheels by the distance the car really covers, whatever moves it (a display only:
// nothing reads the wheels). Each wheel's spin is set afresh every frame about its own axle.
class WheelSpin : public engine::Component {
  public:
    static constexpr bool kOnlyLooks = true;  // no hooks while nobody sees the scene
    std::vector<engine::Transform*> wheels;
    float radius = 0.33f;
    void LateUpdate() override;
    float angleDegrees() const { return roll_.degrees(); }

  private:
    WheelRoll roll_;
};

// Builds "Body" (the leaning, sliding body with its shell, cabin and lights) and every other
// race part under `root`, which is tagged "Player".
void BuildRaceCarParts(const CarShape& shape, engine::GameObject& root);

}  // namespace content
