#pragma once
// The consent dialogs' link widget: a caption that opens its address in the system browser
// when tapped (web addresses only). The dialog stays open.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace QorinSDK::Consent {

class PolicyLink : public engine::Component {
  public:
    // Shows `caption` and remembers `address`; wires the tap on the first use.
    void Initialize(const std::string& caption, const std::string& address);
    // What a tap does: opens the address; false (and a log line) when it is refused.
    bool Open() const;

    const std::string& caption() const { return m_Caption; }
    const std::string& address() const { return m_Address; }

    engine::Ref<engine::Text> txtCaption;  // set by the template
    engine::Ref<engine::Button> button;    // set by the template

  private:
    std::string m_Caption;
    std::string m_Address;
    bool m_Wired = false;
};

}  // namespace QorinSDK::Consent
