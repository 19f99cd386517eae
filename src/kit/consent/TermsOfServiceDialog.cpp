/*
 * Shows the terms dialog and records that the player accepted. Show keeps the close action in a
 * static, loads the template for the screen's orientation, fills the two links and wires the close
 * button. A tap on that button saves the acceptance, requests the dialog's destruction and then
 * runs the stored action, so the action already sees the terms as accepted.
 */
#include "kit/consent/TermsOfServiceDialog.h"

#include "kit/consent/PolicyLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/services/PreferenceStore.h"

namespace QorinSDK::Consent {

std::function<void()> TermsOfServiceDialog::m_CloseAction;

bool TermsOfServiceDialog::IsTermsOfServiceAccepted() {
    return engine::PlayerPrefs::GetInt(IsTermsOfServiceAcceptedStr, 0) == 1;
}

void TermsOfServiceDialog::IsTermsOfServiceAccepted(bool value) {
    engine::PlayerPrefs::SetInt(IsTermsOfServiceAcceptedStr, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

TermsOfServiceDialog* TermsOfServiceDialog::Show(const std::string& url1, const std::string& url2,
                                                 std::function<void()> closeAction) {
    // Replaced before the template is loaded, so a Show that returns null has still dropped the
    // previous action. The new one is not run in that case.
    m_CloseAction = std::move(closeAction);
    const char* path = engine::Screen::portrait() ? m_PrefabPathHight : m_PrefabPathWidth;
    auto prefab = engine::Resources::LoadPrefab(path);
    engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
    TermsOfServiceDialog* dialog = go ? go->GetComponent<TermsOfServiceDialog>() : nullptr;
    if (!dialog) {
        engine::Log::Error(std::string("AD: the terms dialog template \"") + path +
                           "\" is missing");
        if (go)
            engine::Destroy(go);
        return nullptr;
    }
    dialog->SetPrivacyPolicyLink(url1, url2);
    dialog->SetCloseAction();
    return dialog;
}

void TermsOfServiceDialog::SetPrivacyPolicyLink(const std::string& url1, const std::string& url2) {
    if (PolicyLink* terms = m_TermsOfService.get())
        terms->Initialize(m_UrlTermsOfServiceName, url1);
    if (PolicyLink* privacy = m_PrivacyPolicy.get())
        privacy->Initialize(m_UrlPrivacyPolicyName, url2);
}

void TermsOfServiceDialog::SetCloseAction() {
    engine::Button* close = m_BtnClose.get();
    if (!close)
        return;
    engine::Ref<TermsOfServiceDialog> self(this);
    close->onClick.AddListener([self] {
        TermsOfServiceDialog* dialog = self.get();
        // Destruction is only requested by the first tap, so a second tap may still arrive here;
        // this check keeps the action from running twice.
        if (!dialog || dialog->gameObject().state().destroyRequested)
            return;
        IsTermsOfServiceAccepted(true);
        engine::Destroy(&dialog->gameObject());
        // Read from the static when the tap comes, not captured when the button was wired, so the
        // action of the latest Show is the one that runs.
        if (m_CloseAction)
            m_CloseAction();
    });
}

}  // namespace QorinSDK::Consent
