#pragma once
// Hands the ad start-up the consent dialogs of this folder (the region query, the consent
// dialog and the terms dialog) through the ad layer's ConsentLink seam.

namespace QorinSDK::Consent {

// Registers the consent dialogs with the ad layer (the game does this at start-up).
void RegisterConsentDialogs();

}  // namespace QorinSDK::Consent
