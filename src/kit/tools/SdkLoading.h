#pragma once
// The full-screen loading overlay shown while an ad is awaited: "Loading..." for the given
// seconds, then the time-out text for two more seconds (a tap dismisses it), then it hides
// itself and runs the time-out action. Real time throughout.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace QorinSDK::Tools {

class SdkLoading : public engine::Component {
  public:
    static constexpr const char* TemplatePath = "SdkLoading";

    static engine::Ref<SdkLoading> Instance;

    // Fails (returns false, logs) when the overlay template is missing.
    static bool Show(const std::string& timeOutTips, float timeIndex,
                     std::function<void()> timeOutAction);
    static void Hide();
    void ClickHide();
    bool IsTimeOut() const { return m_IsTimeOut; }

    void Start() override;
    void Update() override;

    engine::Image* loadAni = nullptr;
    float timeIndex = 0;
    engine::Text* txtLoading = nullptr;

  private:
    void RunTimeOutAction();
    bool m_IsTimeOut = false;
    std::string m_TimeOutTips;
    std::function<void()> m_TimeOutAction;
};

}  // namespace QorinSDK::Tools
