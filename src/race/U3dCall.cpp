/*
 * Passes store requests on to the kit's SDKMgr. Rating and sharing use the package name from the
 * configuration, while the two store-page calls hand over the caller's name and both end in the
 * same Download call.
 */
#include "race/U3dCall.h"

#include "kit/config/SDKConfig.h"
#include "kit/config/SDKMgr.h"

void U3dCall::rateGame() {
    QorinSDK::SDKMgr::Rate(QorinSDK::Config::SDKConfig::Instance().PackageName());
}

void U3dCall::ShareOther() {
    QorinSDK::SDKMgr::ShareOther(QorinSDK::Config::SDKConfig::Instance().PackageName());
}

void U3dCall::OpenDownload(const std::string& pName) {
    QorinSDK::SDKMgr::Download(pName);
}

void U3dCall::OpenGooglePlay(const std::string& pName) {
    QorinSDK::SDKMgr::Download(pName);
}

void U3dCall::ShowLeaderboardsRequested(int, int) {}

void U3dCall::ShowAchievementsRequested(int) {}

void U3dCall::showQuests(const std::string&) {}
