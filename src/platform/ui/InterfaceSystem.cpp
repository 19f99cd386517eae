/*
 * Hooks input, pointer routing and the GUI into the engine through one system, created and added
 * on the first Get call.
 */
#include "platform/ui/InterfaceSystem.h"

#include "platform/ui/ImGuiPass.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIRouting.h"

namespace engine {

InterfaceSystem& InterfaceSystem::Get() {
    // The static's initialiser runs once, so the engine receives a single instance.
    static InterfaceSystem* instance = [] {
        auto* s = new InterfaceSystem();  // lives for the process, as the engine does
        Engine::Get().AddSystem(s);
        return s;
    }();
    return *instance;
}

void InterfaceSystem::FrameUpdate(float /*dt*/) {
    Input::detail::EndFrame();
    GUI::detail::BeginPass();
}

void InterfaceSystem::OnReset() {
    ResetPointerRouting();
    Input::detail::Reset();
    GUI::detail::Reset();
}

}  // namespace engine
