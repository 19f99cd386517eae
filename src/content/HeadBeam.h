#pragma once
// The pool of light the head lamps throw on the road ahead at night: one soft, blended patch
// on the ground in front of the car, bright near the nose and fading out ahead and to the sides.
// It shows only while the lamps carry the night (SetCarLampGlow), so by day it costs nothing.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// A patch of unit length ahead (+z) of its origin, 1 wide at the near edge and 3 at the far
// one; its vertex alpha is highest a little ahead of the near edge along the middle and 0 at
// the far edge and at the sides.
const engine::MeshPtr& HeadBeamMesh();
const engine::MaterialPtr& HeadBeamMaterial();

// On the car: shows its beam while the lamps glow for the night, hides it otherwise.
class HeadBeamSwitch : public engine::Component {
  public:
    engine::GameObject* beam = nullptr;
    void LateUpdate() override;
};

// A beam `length` long and `width` wide at the nose, as a child of `root` (the car's root) from
// `front` (the nose's z), switched by a HeadBeamSwitch on `root`.
engine::GameObject& AddHeadBeam(engine::GameObject& root, float front, float width, float length);

}  // namespace content
