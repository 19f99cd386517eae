#pragma once
// The terms-of-service dialog: a "Terms of Service" link, a "Privacy Policy" link and a close
// button that records the acceptance ("IsTermsOfServiceAccepted", saved at once) and runs the
// close action. Layout: content/ConsentTemplates.cpp builds "GDPRDialogCanvasWidth" and
// "GDPRDialogCanvasHight".

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace QorinSDK::Consent {

class PolicyLink;

class TermsOfServiceDialog : public engine::Component {
  public:
    static constexpr const char* m_PrefabPathWidth = "GDPRDialogCanvasWidth";
    static constexpr const char* m_PrefabPathHight = "GDPRDialogCanvasHight";
    static constexpr const char* IsTermsOfServiceAcceptedStr = "IsTermsOfServiceAccepted";

    std::string m_UrlTermsOfServiceName = "Terms of Service";
    std::string m_UrlPrivacyPolicyName = "Privacy Policy";

    // Set by the template.
    engine::Ref<PolicyLink> m_TermsOfService;
    engine::Ref<PolicyLink> m_PrivacyPolicy;
    engine::Ref<engine::Button> m_BtnClose;

    // What runs after the dialog closed; a later Show replaces it.
    static std::function<void()> m_CloseAction;

    // Opens the dialog; null (and a log line) when its template is missing.
    static TermsOfServiceDialog* Show(const std::string& url1, const std::string& url2,
                                      std::function<void()> closeAction);
    void SetPrivacyPolicyLink(const std::string& url1, const std::string& url2);
    void SetCloseAction();

    // True when the store holds 1 under "IsTermsOfServiceAccepted"; setting saves at once.
    static bool IsTermsOfServiceAccepted();
    static void IsTermsOfServiceAccepted(bool value);

    static void ResetForTests() { m_CloseAction = nullptr; }
};

}  // namespace QorinSDK::Consent
