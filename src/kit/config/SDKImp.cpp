/*
 * Reports one fetched remote value in the log; an absent value is logged as empty text.
 */
#include "kit/config/SDKImp.h"

#include "kit/remoteconfig/FireBaseRemoteConfig.h"
#include "platform/core/Log.h"

void SDKImp::FetchRemoteConfigSuccess(
    QorinSDK::RemoteConfig::FireBaseRemoteConfig& fireBaseRemoteConfig) {
    engine::Log::Info("FetchRemoteConfig Key: " +
                      fireBaseRemoteConfig.GetValue("Key").value_or(""));
}
