#pragma once
// The turning wheels of a traffic car. Its tyres and rims are part of its trim mesh (one draw
// call for the glass, plates and all four wheels), so the trim is baked with the rims at a few
// turns within one spoke pitch, and TrafficWheels shows the bake nearest the turn the wheels
// have made over the distance the car covered. A display only: nothing reads it back.

#include <array>

#include "content/WheelRoll.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace engine {
class MeshRenderer;
}

namespace content {

// How many turns of the rims each traffic trim is baked in, evenly over one spoke pitch.
inline constexpr int kTrimTurns = 8;
// The five-spoke rim looks the same every fifth of a turn.
inline constexpr float kSpokePitchDegrees = 72.0f;
using TrimTurns = std::array<engine::MeshPtr, kTrimTurns>;

class TrafficWheels : public engine::Component {
  public:
    static constexpr bool kOnlyLooks = true;  // no hooks while nobody sees the scene
    engine::MeshRenderer* trim = nullptr;
    const TrimTurns* turns = nullptr;  // shared by every car of the model
    float radius = 0.35f;
    void LateUpdate() override;
    // How far the wheels have turned, in degrees within one turn.
    float angleDegrees() const { return roll_.degrees(); }

  private:
    WheelRoll roll_;
};

// Which bake of the rims stands for wheels turned by `degrees`.
int TrimTurnFor(float degrees);

}  // namespace content
