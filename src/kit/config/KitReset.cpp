/*
 * Returns the kit to its starting state piece by piece. Requests are aborted and queued
 * main-thread work is dropped before the managers are reset, so that leftover callbacks do not
 * reach state that has just been cleared.
 */
#include "kit/config/KitReset.h"

#include "kit/ad/AdMgr.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/KitSettings.h"
#include "kit/config/SDKConfig.h"
#include "kit/config/SDKMgr.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/consent/TermsOfServiceDialog.h"
#include "kit/remoteconfig/FireBaseMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "kit/tools/PictureCache.h"
#include "kit/tools/UnityThread.h"
#include "platform/services/Http.h"
#include "platform/services/MainThread.h"

namespace QorinSDK {

void ResetKitState() {
    engine::Http::AbortAll();
    engine::MainThread::Clear();
    Analytics::Analytics::Reset();
    RemoteConfig::FireBaseMgr::ResetForTests();
    Tools::UnityThread::ResetForTests();
    SelfAds::SelfAdsMgr::ResetForTests();
    Tools::PictureCache::Instance().Clear();
    Ad::AdMgr::ResetForTests();
    SDKMgr::ResetForTests();
    Consent::SdkGDPRConsentDialog::ResetForTests();
    Consent::TermsOfServiceDialog::ResetForTests();
    // Builds a fresh configuration object, so a reference taken from Instance() before this call
    // must not be used after it.
    Config::SDKConfig::Reset();
}

}  // namespace QorinSDK
