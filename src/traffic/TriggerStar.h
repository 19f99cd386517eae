#pragma once
// A contact effect trigger on the player's car: sparks show while it brushes traffic, a
// barrier or the police car, and go out when any of them leaves.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

class TriggerStar : public engine::Component {
  public:
    engine::PrefabPtr prefab;          // the effect template
    engine::GameObject* go = nullptr;  // the effect, a child of the trigger

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    static bool Touches(const engine::GameObject& other);
};
