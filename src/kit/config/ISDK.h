#pragma once
// The game's callback object for the kit.

namespace QorinSDK {
namespace RemoteConfig {
class FireBaseRemoteConfig;
}

class ISDK {
  public:
    virtual ~ISDK() = default;
    // Main thread, after a successful remote-configuration fetch.
    virtual void FetchRemoteConfigSuccess(
        RemoteConfig::FireBaseRemoteConfig& fireBaseRemoteConfig) = 0;
};

}  // namespace QorinSDK
