#pragma once
// Fills the kit inspector's placements from the ad orchestrator (AdMgr), read-only.

namespace QorinSDK::Inspector {

// Makes the inspector list AdMgr's four placements (the game does this at start-up).
void RegisterAdMgrSource();

}  // namespace QorinSDK::Inspector
