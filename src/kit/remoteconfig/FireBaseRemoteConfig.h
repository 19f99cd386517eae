#pragma once
// Remote configuration through the backend service: one fetch of fresh values, activation,
// and string reads by key. Every continuation runs on the main thread.

#include <functional>
#include <optional>
#include <string>

#include "platform/services/Backend.h"

namespace QorinSDK::RemoteConfig {

class FireBaseRemoteConfig {
  public:
    // The service's last-fetch status: success 0, failure 1, pending 2.
    using RemoteConfigFetchCallBack = std::function<void(int status)>;

    void FetchDataAsync(RemoteConfigFetchCallBack remoteConfigFetchCallBack);
    void FetchComplete(const engine::backend::FetchInfo& info);
    // The active value of `key` when present and not empty, else `defaultValue`.
    std::optional<std::string> GetValue(const std::string& key,
                                        std::optional<std::string> defaultValue = std::nullopt);

    RemoteConfigFetchCallBack m_RemoteConfigFetchCallBack;
    std::string m_Key;

  private:
    void Report(int status);
};

}  // namespace QorinSDK::RemoteConfig
