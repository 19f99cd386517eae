#pragma once
// The near-miss volume around the player (GameMgr moves it onto the car every step): every
// traffic car that leaves it while the speedometer shows 80 km/h or more scores.

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

class TriggerScore : public engine::Component {
  public:
    static constexpr float kNearMissSpeedKmh = 80.0f;
    static constexpr int kScore = 5;
    static constexpr int kCoins = 14;

    engine::AudioSource* audioSource = nullptr;

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};
