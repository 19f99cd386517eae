/*
 * Brings up the backend service behind one shared manager that is created on first use. Init
 * builds the backend settings from the kit's configuration and hands them to a dependency check;
 * the rest of the start-up happens in that check's callback. There the two flags are set and
 * analytics is started on either outcome, while the configuration fetch follows only when the
 * dependencies are available.
 */
#include "kit/remoteconfig/FireBaseMgr.h"

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/KitSettings.h"
#include "kit/tools/UnityThread.h"
#include "platform/core/Log.h"
#include "platform/services/DataDir.h"

namespace QorinSDK::RemoteConfig {

using QorinSDK::Analytics::Analytics;

std::unique_ptr<FireBaseMgr> FireBaseMgr::m_Instance;

FireBaseMgr& FireBaseMgr::Instance() {
    if (!m_Instance)
        m_Instance = std::make_unique<FireBaseMgr>();
    return *m_Instance;
}

void FireBaseMgr::ResetForTests() {
    m_Instance.reset();
    // The backend objects live outside the manager, so dropping the instance alone would leave
    // their state for the next test.
    engine::backend::Remote().Reset();
    engine::backend::Analytics().SetCollectionEnabled(false);
}

void FireBaseMgr::Init(FetchCallBack remoteConfigFetchCallBack) {
    engine::Log::Info("FireBase: Init Firebase");
    Analytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitFirebase)});
    Tools::UnityThread::Instance();  // the adapter's jobs run there

    engine::backend::BackendConfig config;
    config.enabled = Config::KitBool("kit.backend.enabled", true);
    config.remoteConfigUrl = Config::KitString("kit.backend.remoteConfigUrl");
    config.eventsFile = engine::DataDir::Path() / "analytics" / "events.jsonl";
    config.http = Config::KitHttpOptions();

    engine::backend::CheckAndFixDependencies(config, [this, callback = std::move(
                                                                remoteConfigFetchCallBack)](
                                                         engine::backend::DependencyStatus status) {
        // Set on either outcome: it says the check has ended, not that the service can be used.
        // FirebaseInitializedAvailable holds that answer.
        FirebaseInitialized(true);
        const std::string statusName = engine::backend::DependencyStatusName(status);
        if (status != engine::backend::DependencyStatus::Available) {
            engine::Log::Info("FireBase: Could not resolve all Firebase dependencies: " +
                              statusName);
            FirebaseInitializedAvailable(false);
            // Without the remote side the events are still recorded in the local file.
            QorinSDK::Analytics::FireBaseAnalytics::InitializeFirebase();
        } else {
            engine::Log::Info("FireBase: Firebase dependencies are available");
            FirebaseInitializedAvailable(true);
            QorinSDK::Analytics::FireBaseAnalytics::InitializeFirebase();
            // The caller's callback is handed on only here, so it is not run after a failed check.
            FireBaseRemoteConfig.FetchDataAsync(callback);
        }
        // Init sends this event twice: with two parts at the start, and here with the status name
        // as a third part.
        Analytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitFirebase), statusName});
    });
}

}  // namespace QorinSDK::RemoteConfig
