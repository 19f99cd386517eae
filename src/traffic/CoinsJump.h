#pragma once
// A small screen effect: the element bobs up and down along a curve (in units of 20).

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/math/Vector.h"

namespace engine {
class RectTransform;
}

class CoinsJump : public engine::Component {
  public:
    engine::AnimationCurve ac;
    engine::RectTransform* rect = nullptr;
    engine::Vector3 pos;  // the element's position when created
    float timer = 0;

    void Awake() override;
    void Update() override;
};
