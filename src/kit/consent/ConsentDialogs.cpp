/*
 * Connects the ad layer to the consent dialogs through one stateless adapter. Each call is
 * forwarded to a static dialog function with its callback moved along, so the adapter keeps
 * nothing between calls.
 */
#include "kit/consent/ConsentDialogs.h"

#include "kit/ad/ConsentLink.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/consent/TermsOfServiceDialog.h"

namespace QorinSDK::Consent {

namespace {

class Dialogs final : public Ad::ConsentLink {
  public:
    void IsGDPRApplicable2(std::function<void(bool)> downFinishAction) override {
        SdkGDPRConsentDialog::IsGDPRApplicable2(std::move(downFinishAction));
    }
    void Show(const std::vector<std::string>& urls, std::function<void(bool)> action) override {
        SdkGDPRConsentDialog::Show(urls, std::move(action));
    }
    void ShowTermsOfService(const std::string& url1, const std::string& url2,
                            std::function<void()> closeAction) override {
        TermsOfServiceDialog::Show(url1, url2, std::move(closeAction));
    }
};

}  // namespace

void RegisterConsentDialogs() {
    // The provider hands out a plain pointer, so the object needs static lifetime; registering
    // again supplies the same adapter.
    static Dialogs dialogs;
    Ad::SetConsentProvider([]() -> Ad::ConsentLink* { return &dialogs; });
}

}  // namespace QorinSDK::Consent
