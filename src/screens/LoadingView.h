#pragma once
// The full-screen loading cover shown while a scene is about to load. The component sits on an
// object that stays active; the cover itself is a separate object it switches.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class LoadingView : public engine::Component {
  public:
    static engine::Ref<LoadingView> Instance;

    engine::GameObject* LoadingViewObj = nullptr;

    void Awake() override { Instance = this; }
    void Show();
    void Hide();
};
