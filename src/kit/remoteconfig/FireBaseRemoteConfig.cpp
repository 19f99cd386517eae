/*
 * Runs the remote-configuration fetch and serves string reads by key. FetchDataAsync stores the
 * caller's callback and starts the fetch; FetchComplete logs the result, records it in analytics
 * and turns it into a status number for Report. On success an activation step comes in between, so
 * the callback is told of success only after it. GetValue does not wait for a fetch: it reads what
 * the backend holds at that moment.
 */
#include "kit/remoteconfig/FireBaseRemoteConfig.h"

#include <ctime>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "platform/core/Log.h"

namespace QorinSDK::RemoteConfig {

using engine::backend::FetchInfo;
using engine::backend::LastFetchStatus;
using QorinSDK::Analytics::Analytics;

namespace {
// Formats Unix seconds as UTC text for the log. The cast drops the fraction, so 0.9 gives
// "1970-01-01 00:00:00 UTC".
std::string TimeText(double unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    char buf[64] = {};
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}
}  // namespace

void FireBaseRemoteConfig::FetchDataAsync(RemoteConfigFetchCallBack remoteConfigFetchCallBack) {
    engine::Log::Info("FireBase: Fetching data...");
    Analytics::Event({Name(EventType::Firebase), Name(FirebaseEnum::FetchData)});
    // Stored before the fetch starts, so the completion finds it however soon it comes. A second
    // call replaces the callback of the first.
    m_RemoteConfigFetchCallBack = std::move(remoteConfigFetchCallBack);
    engine::backend::Remote().Fetch(0, [this](const FetchInfo& info) { FetchComplete(info); });
}

void FireBaseRemoteConfig::Report(int status) {
    if (m_RemoteConfigFetchCallBack)
        m_RemoteConfigFetchCallBack(status);
}

void FireBaseRemoteConfig::FetchComplete(const FetchInfo& info) {
    if (info.lastFetchStatus == LastFetchStatus::Failure)
        engine::Log::Info("FireBase: Fetch encountered an error.");
    else
        engine::Log::Info("FireBase: Fetch completed.");
    const std::string statusName = engine::backend::LastFetchStatusName(info.lastFetchStatus);
    engine::Log::Info("FireBase: LastFetchStatus: " + statusName);
    Analytics::Event(
        {Name(EventType::Firebase), Name(FirebaseEnum::FetchData), "FetchComplete", statusName},
        {2});
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            // Report waits for the activation callback so that a caller who reads values on status
            // 0 does so after activation. The fetch time is copied into the lambda because `info`
            // is only a reference and the lambda may run after this method has returned.
            engine::backend::Remote().Activate([this, fetchTime = info.fetchTime](bool) {
                engine::Log::Info("FireBase: Remote data loaded and ready (last fetch time " +
                                  TimeText(fetchTime) + ").");
                Report(0);
            });
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::backend::FetchFailureReason::Throttled)
                engine::Log::Info("FireBase: Fetch throttled until " +
                                  TimeText(info.throttledEndTime));
            else
                engine::Log::Info("FireBase: Fetch failed for another reason: " + info.error);
            Report(1);
            break;
        case LastFetchStatus::Pending:
            engine::Log::Info("FireBase: Latest Fetch call still pending.");
            Report(2);
            break;
    }
}

std::optional<std::string> FireBaseRemoteConfig::GetValue(const std::string& key,
                                                          std::optional<std::string> defaultValue) {
    Analytics::Event({Name(EventType::Firebase), Name(FirebaseEnum::GetValue), key}, {1});
    m_Key = key;
    std::optional<std::string> value = engine::backend::Remote().GetString(key);
    // An empty string counts as missing. With no default given the result is then nullopt, which
    // the log line below shows as empty text.
    if (!value || value->empty())
        value = std::move(defaultValue);
    engine::Log::Info("FireBase: GetValue " + key + ": " + value.value_or(""));
    return value;
}

}  // namespace QorinSDK::RemoteConfig
