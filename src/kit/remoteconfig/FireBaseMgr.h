#pragma once
// Starts the backend service once: the dependency check, then (when available) analytics and
// the one remote-configuration fetch of the run.

#include <memory>

#include "kit/analytics/FireBaseAnalytics.h"
#include "kit/remoteconfig/FireBaseRemoteConfig.h"

namespace QorinSDK::RemoteConfig {

using FetchCallBack = FireBaseRemoteConfig::RemoteConfigFetchCallBack;

class FireBaseMgr {
  public:
    static FireBaseMgr& Instance();

    void Init(FetchCallBack remoteConfigFetchCallBack);

    bool FirebaseInitialized() const { return m_FirebaseInitialized; }
    void FirebaseInitialized(bool value) { m_FirebaseInitialized = value; }
    bool FirebaseInitializedAvailable() const { return m_FirebaseInitializedAvailable; }
    void FirebaseInitializedAvailable(bool value) { m_FirebaseInitializedAvailable = value; }

    ::QorinSDK::Analytics::FireBaseAnalytics FireBaseAnalytics;
    ::QorinSDK::RemoteConfig::FireBaseRemoteConfig FireBaseRemoteConfig;

    // A fresh manager, as at process start (tests).
    static void ResetForTests();

  private:
    static std::unique_ptr<FireBaseMgr> m_Instance;
    bool m_FirebaseInitialized = false;
    bool m_FirebaseInitializedAvailable = false;
};

}  // namespace QorinSDK::RemoteConfig
