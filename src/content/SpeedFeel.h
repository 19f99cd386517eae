#pragma once
// What makes speed felt, all of it display only (nothing here is read back by the race, and
// nothing draws on the game's random numbers): the camera's field of view widens with speed
// and more under boost, a light shake near top speed and a short one at a crash, streaks at the
// screen's edges above 150 km/h, and a flickering boost flame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UI.h"

namespace content {

// On the race camera's lens (a child of the camera carrier the race moves between mounts):
// widens the view and shakes the lens about the carrier.
class SpeedFeel : public engine::Component {
  public:
    float baseFov = 60;
    float speedFov = 14;  // added at full speed
    float boostFov = 8;   // added while boosting
    // The field of view for a speed (km/h) and boost state, before smoothing.
    float TargetFov(float kmh, bool boosting) const;
    // Shake amplitude (units) near top speed: none below 140 km/h, growing to 200.
    static float SpeedShake(float kmh);

    void LateUpdate() override;

  private:
    float crashShake_ = 0;
    bool wasOver_ = false;
    double phase_ = 0;
};

// On the race interface: thin light streaks that rush out along the screen's left and right
// edges above 150 km/h, tinted blue under boost.
class SpeedStreaks : public engine::Component {
  public:
    static constexpr bool kOnlyLooks = true;  // no hooks while nobody sees the scene
    std::vector<engine::Image*> streaks;
    void Update() override;
    // How strongly the streaks show at a speed (km/h): 0 up to 150, 1 from 200.
    static float Strength(float kmh);

  private:
    double phase_ = 0;
};

// On the boost flame: a quick flicker of its length and width while it burns.
class FlameFlicker : public engine::Component {
  public:
    engine::Vector3 baseScale{1, 1, 1};
    void Start() override;
    void Update() override;

  private:
    double phase_ = 0;
};

}  // namespace content
