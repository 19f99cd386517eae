#pragma once
// This game's kit callbacks: it only logs its remote value "Key".

#include "kit/config/ISDK.h"

class SDKImp : public QorinSDK::ISDK {
  public:
    void FetchRemoteConfigSuccess(
        QorinSDK::RemoteConfig::FireBaseRemoteConfig& fireBaseRemoteConfig) override;
};
