#pragma once
// The front crash zone of the player's car, three levels below the car's root. A traffic car
// entering it ends the run when the player is more than 10 units/s faster or the car comes the
// other way; the vehicle's contact handler asks Check() whether a touched car is inside.

#include <vector>

#include "platform/core/Component.h"

class LineCarControl;

class TriggerStarFont : public engine::Component {
  public:
    static constexpr float kCrashClosingSpeed = 10.0f;
    static constexpr float kOncomingAngle = 90.0f;

    LineCarControl* lineCarControl = nullptr;
    std::vector<engine::GameObject*> cars;  // traffic inside the zone

    void Awake() override;
    void Start() override;
    bool Check(engine::GameObject* go) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
