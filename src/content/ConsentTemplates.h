#pragma once
// The consent dialogs' templates, built in code: the consent dialog with its switch and policy
// list ("GDPRConsentDialogCanvasWidth" / "GDPRConsentDialogCanvasHight"), the terms dialog
// ("GDPRDialogCanvasWidth" / "GDPRDialogCanvasHight") and one policy link row
// ("GDPRPrivacyPolicyLink"). Each dialog is a modal window on its own top-most canvas.

namespace content {

inline constexpr const char* kPolicyLinkTemplate = "GDPRPrivacyPolicyLink";

void RegisterConsentTemplates();

}  // namespace content
