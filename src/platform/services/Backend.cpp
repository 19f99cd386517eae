/*
 * Checks the backend settings, writes analytics events to a local file and holds remotely fetched
 * text values. The dependency check comes first, because it hands the file path to the one shared
 * sink and, when the status is Available, the address to the one shared remote configuration.
 * Logged events pass through a bounded queue that is flushed after each event. Remote values move
 * in two steps: a fetch stages them and an activation makes them readable.
 */
#include "platform/services/Backend.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/services/HttpPump.h"
#include "platform/services/JsonValue.h"
#include "platform/services/MainThread.h"

namespace engine::backend {

double UnixNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissingPermission:
            return "UnavailableMissingPermission";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* LastFetchStatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

void CheckAndFixDependencies(const BackendConfig& config,
                             std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    // Disabled wins over a missing address, so a switched-off backend is not reported as
    // UnavailableInvalid.
    if (!config.enabled)
        status = DependencyStatus::UnavailableDisabled;
    else if (config.remoteConfigUrl.empty())
        status = DependencyStatus::UnavailableInvalid;
    // The events file is local: it is kept whatever the remote side's settings are.
    Analytics().Configure(config.eventsFile);
    if (status == DependencyStatus::Available)
        Remote().Configure(config.remoteConfigUrl, config.http);
    // Answered like the real service: later, on the main thread.
    EnsureHttpPumpRegistered();
    MainThread::Post([status, done = std::move(done)] {
        if (done)
            done(status);
    });
}

// --- analytics --------------------------------------------------------------------------

void AnalyticsSink::Configure(std::filesystem::path eventsFile) {
    if (eventsFile != file_) {
        Flush();  // what waits belongs to the old file
        // Lines the flush could not write are discarded here, so they do not end up in the new
        // file.
        pending_.clear();
    }
    file_ = std::move(eventsFile);
    warned_ = false;
}

// Only LogEvent looks at this flag: lines already waiting are still written by a later Flush.
void AnalyticsSink::SetCollectionEnabled(bool enabled) {
    enabled_ = enabled;
}

// Builds the whole line first, queues it, then flushes the queue, so a failed write leaves the
// event waiting and the answer is still true.
bool AnalyticsSink::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    if (!enabled_ || file_.empty())
        return false;
    JsonObjectWriter p;
    for (const auto& param : params) {
        if (auto* d = std::get_if<double>(&param.value))
            p.Add(param.name, *d);
        else if (auto* i = std::get_if<std::int64_t>(&param.value))
            p.Add(param.name, static_cast<long long>(*i));
        else
            p.Add(param.name, std::get<std::string>(param.value));
    }
    JsonObjectWriter line;
    line.Add("time", UnixNow()).Add("name", name).AddObject("params", p);
    pending_.push_back(line.str());
    // The new line is already in the queue: at 10001 lines the oldest goes and 10000 stay. The
    // total keeps growing, while the unreported count restarts at zero once Flush has logged it.
    if (pending_.size() > kMaxPendingEvents) {
        pending_.pop_front();
        ++droppedTotal_;
        ++droppedUnreported_;
    }
    Flush();
    return true;
}

bool AnalyticsSink::Flush() {
    if (pending_.empty() || file_.empty())
        return pending_.empty();
    std::error_code ec;
    // The error is left unread because a folder that could not be made shows up as a failed open
    // below; a bare file name has no parent and opens without one.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (out) {
        std::string block;
        for (const auto& l : pending_) {
            block += l;
            block += '\n';
        }
        out << block;
        // Buffered bytes may fail only when they are written out, so the stream is flushed before
        // its state is tested.
        out.flush();
    }
    if (!out) {
        if (!warned_)
            Log::Error("Analytics: cannot write " + file_.string() + "; " +
                       std::to_string(pending_.size()) + " events wait in memory");
        warned_ = true;
        return false;
    }
    pending_.clear();
    if (warned_)
        Log::Warning("Analytics: " + file_.string() + " is written again");
    warned_ = false;
    if (droppedUnreported_ > 0) {
        Log::Error("Analytics: " + std::to_string(droppedUnreported_) +
                   " events were dropped while " + file_.string() + " could not be written");
        droppedUnreported_ = 0;
    }
    return true;
}

AnalyticsSink& Analytics() {
    static AnalyticsSink sink;
    return sink;
}

// --- remote configuration ---------------------------------------------------------------

void RemoteConfig::Configure(std::string url, HttpOptions http) {
    url_ = std::move(url);
    http_ = http;
}

// Also clears the address and options, so Configure has to run again before the next Fetch.
void RemoteConfig::Reset() {
    *this = RemoteConfig();
}

namespace {
// Retry-After is either delta seconds or an HTTP date; only the first form is honoured, the
// second (and garbage) counts as a minute.
double RetryAfterSeconds(const std::string& header) {
    char* end = nullptr;
    const long v = std::strtol(header.c_str(), &end, 10);
    // The whole header must be a number: "120" gives 120, "120s" and "-5" give 60, and "9999999"
    // is cut to seven days, 604800.
    if (!header.empty() && end && *end == '\0' && v >= 0)
        return static_cast<double>(std::min<long>(v, 7L * 24 * 3600));
    return 60;
}
}  // namespace

// Example: {"a": "1", "b": 2} stores a as "1", warns about b and still returns true.
bool ParseRemoteValues(std::string_view text, std::map<std::string, std::string>& values) {
    values.clear();
    std::string parseError;
    auto doc = JsonValue::Parse(text, &parseError);
    if (!doc || !doc->isObject())
        return false;
    for (const auto& key : doc->keys()) {
        const JsonValue v = (*doc)[key];
        if (v.isString())
            values[key] = v.asString();
        else
            Log::Warning("RemoteConfig: value of " + key + " is not a string; ignored");
    }
    return true;
}

// Answers from memory while throttled or while the last attempt is recent enough, otherwise sends
// a request. All routes end in finish, which stores the info before calling done.
void RemoteConfig::Fetch(int cacheExpirationSeconds, std::function<void(const FetchInfo&)> done) {
    const double now = UnixNow();
    auto finish = [this, done](FetchInfo info) {
        info_ = std::move(info);
        if (done)
            done(info_);
    };
    // Tested before the cache rule, so an expiration of 0 does not get past a throttle that is
    // still running.
    if (info_.lastFetchStatus == LastFetchStatus::Failure &&
        info_.lastFetchFailureReason == FetchFailureReason::Throttled &&
        now < info_.throttledEndTime) {
        FetchInfo info = info_;
        MainThread::Post([finish, info] { finish(info); });
        return;
    }
    // Once a fetch has succeeded, the age counts from the last attempt, not the last success: with
    // an expiration of 3600, an attempt at 1000 and now at 2000, 1000 < 3600 and no request is
    // sent.
    if (hasFetched_ && cacheExpirationSeconds > 0 && lastFetchAttempt_ >= 0 &&
        now - lastFetchAttempt_ < cacheExpirationSeconds) {
        FetchInfo info = info_;
        MainThread::Post([finish, info] { finish(info); });
        return;
    }
    lastFetchAttempt_ = now;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    auto request = WebRequest::Get(url_, http_);
    request->OnComplete([this, finish](const WebRequest& r) {
        // Starting from the stored info keeps fetchTime of the last success through a failure.
        FetchInfo info = info_;
        info.error.clear();
        // Checked before ok() so that 429 gets its own reason and end time rather than the general
        // Error.
        if (r.status() == 429) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            info.throttledEndTime = UnixNow() + RetryAfterSeconds(r.header("Retry-After"));
            info.error = "throttled";
            finish(info);
            return;
        }
        if (!r.ok()) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            info.error = r.error();
            finish(info);
            return;
        }
        std::map<std::string, std::string> values;
        if (!ParseRemoteValues(r.text(), values)) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            info.error = "remote values are not a JSON object";
            finish(info);
            return;
        }
        fetched_ = std::move(values);
        hasFetched_ = true;
        info.lastFetchStatus = LastFetchStatus::Success;
        info.fetchTime = UnixNow();
        finish(info);
    });
}

void RemoteConfig::Activate(std::function<void(bool)> done) {
    // Compared before the copy, which would make both maps equal. Without any successful fetch the
    // active values stay and the answer is false.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_)
        active_ = fetched_;
    MainThread::Post([done, changed] {
        if (done)
            done(changed);
    });
}

std::optional<std::string> RemoteConfig::GetString(const std::string& key) const {
    auto it = active_.find(key);
    if (it == active_.end())
        return std::nullopt;
    return it->second;
}

RemoteConfig& Remote() {
    static RemoteConfig r;
    return r;
}

}  // namespace engine::backend
