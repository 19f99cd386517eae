#pragma once
// The three-step count-down at the start of a race; when it ends traffic spawns and the
// driver input reaches the car.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

class UIGameStart : public engine::Component {
  public:
    engine::GameObject* g1 = nullptr;
    engine::GameObject* g2 = nullptr;
    engine::GameObject* g3 = nullptr;

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Task CountDown();
    void ShowOnly(engine::GameObject* g);
    bool done_ = false;
};
