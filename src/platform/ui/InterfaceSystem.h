#pragma once
// The engine system behind the interface toolkit, input state and the immediate-mode GUI. It
// registers itself with the engine the first time any of them is used, and each frame it ends
// the input frame (clears pressed/released edges) and opens the GUI pass. An engine reset
// clears pointers, keys, controller state and the GUI.

#include "platform/core/Engine.h"

namespace engine {

class InterfaceSystem final : public System {
  public:
    // The process-wide instance, registered with the engine on first use.
    static InterfaceSystem& Get();
    void FrameUpdate(float dt) override;
    void OnReset() override;

  private:
    InterfaceSystem() = default;
};

}  // namespace engine
