/*
 * Stores a link's caption and address and opens the address on a tap. The listener reads the
 * address when the tap comes, so a repeated Initialize redirects the link without adding a second
 * listener.
 */
#include "kit/consent/PolicyLink.h"

#include "platform/core/Log.h"
#include "platform/services/Host.h"

namespace QorinSDK::Consent {

void PolicyLink::Initialize(const std::string& caption, const std::string& address) {
    m_Caption = caption;
    m_Address = address;
    if (engine::Text* t = txtCaption.get())
        t->text(caption);
    if (!m_Wired) {
        if (engine::Button* b = button.get()) {
            engine::Ref<PolicyLink> self(this);
            b->onClick.AddListener([self] {
                if (const PolicyLink* link = self.get())
                    link->Open();
            });
            // Set only once a button was found, so a call without one leaves the wiring to a later
            // call.
            m_Wired = true;
        }
    }
}

bool PolicyLink::Open() const {
    if (engine::Host::OpenURL(m_Address))
        return true;
    engine::Log::Warning("AD: the policy link \"" + m_Caption + "\" has no web address to open");
    return false;
}

}  // namespace QorinSDK::Consent
