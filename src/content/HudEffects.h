#pragma once
// Small display-only behaviours of the race interface. None of them feeds back into the race:
// they read what the HUD shows and animate it.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace content {

// On the score flash ("NEAR MISS +5"): each time the flash is switched on again it pops in,
// holds and fades out, and a second flash within `window` seconds of game time raises the
// streak shown by `streakText` ("STREAK x2", ...); a whoosh plays with each one.
class ScoreFlash : public engine::Component {
  public:
    engine::Text* flashText = nullptr;
    engine::Text* streakText = nullptr;
    float window = 2.5f;
    int streak() const { return streak_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    long long builtFrame_ = -1;
    float age_ = 0;
    double last_ = -1e9;
    int streak_ = 0;
};

// On the clock's background: a gentle pulse while the background is green (inside a time
// gate).
class GatePulse : public engine::Component {
  public:
    void Update() override;

  private:
    float phase_ = 0;
};

// On the game-over panel: while the panel is up, the race's read-outs and controls below it
// are not drawn (scaled to nothing), whatever their panels' state; they come back when the
// panel goes.
class HudUnderPanel : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> controls, readouts;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Scale(float s);
};

}  // namespace content
