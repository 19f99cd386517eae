#pragma once
// Makes a button pulse: its scale shrinks to minSize and back once per loopTime (real time).

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/math/Vector.h"

namespace QorinSDK::SelfAds {

class IconAni : public engine::Component {
  public:
    float maxSize = 1;
    float minSize = 0.92f;
    float loopTime = 1;
    float curTime = 0;
    engine::AnimationCurve ani;
    engine::Vector3 startSize;

    void Start() override;
    void Update() override;
};

}  // namespace QorinSDK::SelfAds
