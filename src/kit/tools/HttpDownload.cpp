/*
 * Fetches a URL without blocking the frame, then hands the result to the callback and logs the
 * outcome.
 */
#include "kit/tools/HttpDownload.h"

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/KitSettings.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace QorinSDK::Tools {

using QorinSDK::Analytics::Analytics;

engine::Task HttpDownload::GetData(std::string uri, Callback getData) {
    auto request = engine::WebRequest::GetRemote(uri, Config::KitHttpOptions());
    auto done = [request] { return request->isDone(); };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(done);
    if (!request->ok()) {
        if (getData)
            getData(nullptr);
        engine::Log::Error("HttpDownload Error: " + request->error());
        Analytics::Event(
            {Name(EventType::HttpDownload), Name(HttpDownloadEnum::Failed), request->error()}, {1});
        co_return;
    }
    // The pointer leads into the request's own buffer, so a callback that needs the bytes later
    // must copy them. An empty body still arrives as a non-null pointer, which keeps it distinct
    // from a failure.
    if (getData)
        getData(&request->bytes());
    Analytics::Event({Name(EventType::HttpDownload), Name(HttpDownloadEnum::Success)});
}

}  // namespace QorinSDK::Tools
