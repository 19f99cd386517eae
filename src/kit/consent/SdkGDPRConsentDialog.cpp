/*
 * Decides whether consent is needed and runs the dialog that collects the ad choice. Both query
 * methods build the address with RegionQueryUrl, pass the finished download through Decide and put
 * the result in one static cache; the blocking one reads that cache first, while the callback one
 * refreshes it with each call. Show works separately from the query: it loads the template for the
 * screen's orientation, copies the stored choice to the switch, adds the links and wires the close
 * button, which stores the choice, destroys the dialog and then runs the caller's action.
 */
#include "kit/consent/SdkGDPRConsentDialog.h"

#include "kit/config/KitSettings.h"
#include "kit/consent/ConsentRegion.h"
#include "kit/consent/PolicyLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/services/Http.h"
#include "platform/services/PreferenceStore.h"

namespace QorinSDK::Consent {

std::optional<bool> SdkGDPRConsentDialog::m_isGDPRApplicable;

namespace {

// The answer is logged, but a remote body may be anything up to the download cap: the log
// gets its start.
constexpr size_t kMaxLoggedAnswer = 512;

// The cut counts bytes, not characters: a body of 600 bytes is logged as its first 512 followed by
// "... (600 bytes)", while one of exactly 512 is logged whole.
std::string ForLog(const std::string& text) {
    std::string shown = text.substr(0, kMaxLoggedAnswer);
    if (text.size() > kMaxLoggedAnswer)
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

// A build shipped without a consent host is not a fault a player can act on: the answer is
// the same (asked), but the line goes to the log file, not the terminal. A configured host
// that fails is an error.
void LogQueryFailure(const std::string& problem) {
    const std::string line = "AD: EU_QUERY_URL failed: " + problem;
    if (Config::KitString("kit.consent.host").empty())
        engine::Log::Info(line);
    else
        engine::Log::Error(line);
}

// A status of 400 or more is put in front of the text, so a 404 without an error text reads "HTTP
// 404: request failed". Lower statuses leave the text as it is.
std::string ErrorOf(const engine::WebRequest& req) {
    std::string e = req.error().empty() ? "request failed" : req.error();
    if (req.status() >= 400)
        e = "HTTP " + std::to_string(req.status()) + ": " + e;
    return e;
}

// The decision of a finished download, or the failure's text.
std::optional<bool> Decide(const engine::WebRequest& req, std::string& error) {
    // An empty result means only that the download failed. A body that arrived gives a definite
    // answer, and `error` is then left untouched.
    if (!req.ok()) {
        error = ErrorOf(req);
        return std::nullopt;
    }
    const std::string text = req.text();
    engine::Log::Info("AD: Download EU_QUERY_URL: " + ForLog(text));
    return IsRequestInEeaOrUnknown(text);
}

}  // namespace

std::string SdkGDPRConsentDialog::EU_QUERY_URL() {
    return RegionQueryUrl();
}

void SdkGDPRConsentDialog::ResetForTests() {
    m_isGDPRApplicable.reset();
}

bool SdkGDPRConsentDialog::m_IsAdsPersonalization() const {
    // The default of 1 makes a player who has not answered yet count as switched on. A stored
    // value other than 1 reads as off.
    return engine::PlayerPrefs::GetInt(AdsPersonalizationKey, 1) == 1;
}

void SdkGDPRConsentDialog::m_IsAdsPersonalization(bool value) {
    engine::PlayerPrefs::SetInt(AdsPersonalizationKey, value ? 1 : 0);
}

void SdkGDPRConsentDialog::IsGDPRApplicable2(std::function<void(bool)> downFinishAction) {
    auto fail = [](const std::function<void(bool)>& done, const std::string& error) {
        // Cached before the callback runs, so a callback that asks IsGDPRApplicable() gets this
        // answer at once and does not start a blocking download.
        m_isGDPRApplicable = true;
        if (done)
            done(true);
        LogQueryFailure(error);
    };
    std::string problem;
    const std::string url = RegionQueryUrl(&problem);
    if (url.empty()) {
        fail(downFinishAction, problem);
        return;
    }
    auto req = engine::WebRequest::GetRemote(url, Config::KitHttpOptions());
    req->OnComplete([done = std::move(downFinishAction), fail](const engine::WebRequest& r) {
        std::string error;
        const std::optional<bool> answer = Decide(r, error);
        if (!answer) {
            fail(done, error);
            return;
        }
        m_isGDPRApplicable = *answer;
        if (done)
            done(*answer);
    });
}

bool SdkGDPRConsentDialog::IsGDPRApplicable() {
    if (m_isGDPRApplicable)
        return *m_isGDPRApplicable;
    std::string problem;
    const std::string url = RegionQueryUrl(&problem);
    // Stays empty both when there is no address and when the download fails. Either way `problem`
    // holds the reason, so one check below logs both cases.
    std::optional<bool> answer;
    if (!url.empty()) {
        auto req = engine::WebRequest::GetRemote(url, Config::KitHttpOptions());
        req->Wait();
        answer = Decide(*req, problem);
    }
    if (!answer)
        LogQueryFailure(problem);
    // A failure is cached as true like a real answer, so later calls return it without another
    // download. An IsGDPRApplicable2 query can still overwrite it.
    m_isGDPRApplicable = answer.value_or(true);
    return *m_isGDPRApplicable;
}

SdkGDPRConsentDialog* SdkGDPRConsentDialog::Show(const std::vector<std::string>& urls,
                                                 std::function<void(bool)> action) {
    const char* path = engine::Screen::portrait() ? m_PrefabPathHight : m_PrefabPathWidth;
    auto prefab = engine::Resources::LoadPrefab(path);
    engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
    SdkGDPRConsentDialog* dialog = go ? go->GetComponent<SdkGDPRConsentDialog>() : nullptr;
    if (!dialog) {
        engine::Log::Error(std::string("AD: the consent dialog template \"") + path +
                           "\" is missing");
        if (go)
            engine::Destroy(go);
        return nullptr;
    }
    // Shows the stored choice before the player sees the switch. Setting it without notification
    // keeps the switch's change listeners from taking this for a player's tap.
    if (engine::Toggle* toggle = dialog->m_SlidingToggle.get()) {
        const bool on = dialog->m_IsAdsPersonalization();
        if (toggle->isOn() != on)
            toggle->SetIsOnWithoutNotify(on);  // redraws the handle
    }
    dialog->CreatePrivacyPolicyLink(urls);
    dialog->SetCloseAction(std::move(action));
    return dialog;
}

void SdkGDPRConsentDialog::CreatePrivacyPolicyLink(const std::vector<std::string>& urls) {
    engine::RectTransform* list = m_PrivacyPolicies.get();
    if (!list || !m_PrivacyPolicyPrefab)
        return;
    // Anchor and pivot are both top centre, so y is the distance below the list's top edge: with a
    // spacing of 56 the rows sit at 0, -56 and -112. The address doubles as the caption, since the
    // caller passes no other text.
    float y = 0;
    for (const std::string& url : urls) {
        engine::GameObject* row = m_PrivacyPolicyPrefab->Instantiate(&list->transform());
        row->transform().localScale({1, 1, 1});
        if (auto* rt = row->GetComponent<engine::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->anchoredPosition = {0, y};
        }
        y -= linkSpacing;
        if (auto* link = row->GetComponent<PolicyLink>())
            link->Initialize(url, url);
    }
}

// Adds a listener and does not replace an earlier one. Show already calls this, so a further call
// on the same dialog would leave two actions competing for one tap.
void SdkGDPRConsentDialog::SetCloseAction(std::function<void(bool)> action) {
    engine::Button* close = m_BtnClose.get();
    if (!close)
        return;
    engine::Ref<SdkGDPRConsentDialog> self(this);
    close->onClick.AddListener([self, action = std::move(action)] {
        SdkGDPRConsentDialog* dialog = self.get();
        if (!dialog || dialog->gameObject().state().destroyRequested)
            return;  // one answer per dialog, even for a double tap in one frame
        const engine::Toggle* toggle = dialog->m_SlidingToggle.get();
        // Without a switch in the template the stored choice is written back unchanged, and the
        // action still gets an answer.
        const bool on = toggle ? toggle->isOn() : dialog->m_IsAdsPersonalization();
        // Stored before the action runs, so an action that reads the setting finds the new value.
        dialog->m_IsAdsPersonalization(on);
        engine::Destroy(&dialog->gameObject());
        if (action)
            action(on);
    });
}

}  // namespace QorinSDK::Consent
