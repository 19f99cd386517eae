#pragma once
// The consent dialog for players who may be in the European Economic Area, and the region
// query that decides whether it is needed. The dialog lists the policy links it is given and
// a sliding switch for personalised ads; its close button stores the switch under
// "IsAdsPersonalization" and reports it. The region query is a web request to the consent
// host's "/getconfig/pubvendors"; any failure answers "consent needed".
// Layout: content/ConsentTemplates.cpp builds "GDPRConsentDialogCanvasWidth" (landscape) and
// "GDPRConsentDialogCanvasHight" (portrait) and the link template.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace engine {
class Prefab;
}

namespace QorinSDK::Consent {

class SdkGDPRConsentDialog : public engine::Component {
  public:
    static constexpr const char* m_PrefabPathWidth = "GDPRConsentDialogCanvasWidth";
    static constexpr const char* m_PrefabPathHight = "GDPRConsentDialogCanvasHight";
    // The region query's address (the host is the kit setting "kit.consent.host"); empty when
    // no usable host is configured.
    static std::string EU_QUERY_URL();

    // Cached answer of the region query; empty until the first answer.
    static std::optional<bool> m_isGDPRApplicable;

    std::string AdsPersonalizationKey = "IsAdsPersonalization";
    // The stored switch position: true when the store holds 1 or nothing under the key.
    bool m_IsAdsPersonalization() const;
    void m_IsAdsPersonalization(bool value);

    // Asks the region query and returns at once; `downFinishAction` gets true when consent is
    // needed, on the main thread. Every call sends a query. A query that cannot start answers
    // true before this returns.
    static void IsGDPRApplicable2(std::function<void(bool)> downFinishAction);
    // The same answer, downloaded on first use (blocking the caller) and cached.
    static bool IsGDPRApplicable();

    // Opens the dialog with one policy link per address; `action` receives the switch position
    // when the player closes it. Returns the dialog, or null when its template is missing (the
    // action then never runs).
    static SdkGDPRConsentDialog* Show(const std::vector<std::string>& urls,
                                      std::function<void(bool)> action);
    void CreatePrivacyPolicyLink(const std::vector<std::string>& urls);
    void SetCloseAction(std::function<void(bool)> action);

    // Set by the template.
    engine::Ref<engine::RectTransform> m_PrivacyPolicies;
    std::shared_ptr<const engine::Prefab> m_PrivacyPolicyPrefab;
    engine::Ref<engine::Toggle> m_SlidingToggle;
    engine::Ref<engine::Button> m_BtnClose;

    // Link rows are stacked from the top of m_PrivacyPolicies, this far apart.
    float linkSpacing = 56;

    // Forgets the cached answer (tests).
    static void ResetForTests();
};

}  // namespace QorinSDK::Consent
