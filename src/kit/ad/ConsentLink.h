#pragma once
// What the ad start-up asks of the consent dialogs: the region query and the two dialogs, by
// the names the consent module gives them (SdkGDPRConsentDialog.IsGDPRApplicable2,
// SdkGDPRConsentDialog.Show, TermsOfServiceDialog.Show). The consent module registers a
// provider; until one is registered the start-up skips the region question and starts the
// ad service at once, storing nothing (so a later build with the dialogs still asks).

#include <functional>
#include <string>
#include <vector>

namespace QorinSDK::Ad {

class ConsentLink {
  public:
    virtual ~ConsentLink() = default;
    // SdkGDPRConsentDialog.IsGDPRApplicable2: asynchronous; true when consent is needed.
    virtual void IsGDPRApplicable2(std::function<void(bool)> downFinishAction) = 0;
    // SdkGDPRConsentDialog.Show: the consent dialog with one link per address; `action` gets
    // the switch position when the player closes it.
    virtual void Show(const std::vector<std::string>& urls, std::function<void(bool)> action) = 0;
    // TermsOfServiceDialog.Show.
    virtual void ShowTermsOfService(const std::string& url1, const std::string& url2,
                                    std::function<void()> closeAction) = 0;
};

using ConsentProvider = std::function<ConsentLink*()>;
void SetConsentProvider(ConsentProvider provider);
// The consent dialogs, or null while none is registered.
ConsentLink* FindConsent();

}  // namespace QorinSDK::Ad
