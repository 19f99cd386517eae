#pragma once
// The mobile backend stand-in: a dependency check, an analytics sink and remote configuration,
// behind the calls a production adapter would make. Every answer reaches the caller on the
// main thread (MainThread queue or the HTTP system), never on a worker.
//
// Analytics: events become JSON lines {"time": <unix seconds>, "name": ..., "params": {...}}
// appended, in the order received, to <data dir>/analytics/events.jsonl.
// Remote configuration: a fetch GETs the configured address, whose body must be a JSON object
// of string values; activation makes the fetched values the readable ones. An HTTP 429 answer
// is a throttled failure until the time its Retry-After names.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/Http.h"

namespace engine::backend {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissingPermission,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);

struct BackendConfig {
    bool enabled = true;               // false: the dependency check answers UnavailableDisabled
    std::string remoteConfigUrl;       // empty: the check answers UnavailableInvalid
    std::filesystem::path eventsFile;  // where analytics lines go
    HttpOptions http;
};

// Starts the check; `done` runs on the main thread with the status.
void CheckAndFixDependencies(const BackendConfig& config,
                             std::function<void(DependencyStatus)> done);

// --- analytics -------------------------------------------------------------------------
using ParamValue = std::variant<double, std::int64_t, std::string>;
struct Parameter {
    std::string name;
    ParamValue value;
};

class AnalyticsSink {
  public:
    void Configure(std::filesystem::path eventsFile);
    void SetCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return enabled_; }
    void SetSessionTimeoutSeconds(int seconds) { sessionTimeout_ = seconds; }
    int sessionTimeoutSeconds() const { return sessionTimeout_; }
    // Appends one line to the events file. When the file cannot be opened or written for a
    // moment (no file handles left, a full disk) the line waits in memory with the others and
    // every later event (or Flush) tries again; at most kMaxPendingEvents lines wait, and the
    // oldest beyond that are dropped, counted and reported once writing works again. Returns
    // false only when collection is off or no file is configured.
    bool LogEvent(const std::string& name, const std::vector<Parameter>& params = {});
    // Writes the waiting lines now; true when none are left waiting.
    bool Flush();
    const std::filesystem::path& eventsFile() const { return file_; }
    std::size_t pendingCount() const { return pending_.size(); }
    // Events dropped since the process started because too many were waiting.
    std::uint64_t droppedCount() const { return droppedTotal_; }

    static constexpr std::size_t kMaxPendingEvents = 10000;

  private:
    std::filesystem::path file_;
    bool enabled_ = false;
    int sessionTimeout_ = 1800;
    bool warned_ = false;
    std::deque<std::string> pending_;
    std::uint64_t droppedTotal_ = 0;
    std::uint64_t droppedUnreported_ = 0;
};
AnalyticsSink& Analytics();

// --- remote configuration ---------------------------------------------------------------
// Reads a fetched body: a JSON object whose string members are the values (members of other
// types are skipped with a warning). False, with `values` empty, for anything else.
bool ParseRemoteValues(std::string_view text, std::map<std::string, std::string>& values);
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* LastFetchStatusName(LastFetchStatus s);

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double throttledEndTime = 0;  // unix seconds
    double fetchTime = 0;         // unix seconds of the last successful fetch
    std::string error;
};

class RemoteConfig {
  public:
    void Configure(std::string url, HttpOptions http);
    // Fetches fresh values (cacheExpirationSeconds 0 always goes to the network); `done` runs
    // on the main thread when the fetch is over, whatever its outcome.
    void Fetch(int cacheExpirationSeconds, std::function<void(const FetchInfo&)> done);
    // Makes the fetched values active; `done` runs on the main thread with whether anything
    // changed.
    void Activate(std::function<void(bool)> done);
    std::optional<std::string> GetString(const std::string& key) const;
    const FetchInfo& info() const { return info_; }
    // Forgets every value and the fetch state (engine reset, tests).
    void Reset();

  private:
    std::string url_;
    HttpOptions http_;
    FetchInfo info_;
    std::map<std::string, std::string> fetched_, active_;
    bool hasFetched_ = false;
    double lastFetchAttempt_ = -1;
};
RemoteConfig& Remote();

double UnixNow();

}  // namespace engine::backend
