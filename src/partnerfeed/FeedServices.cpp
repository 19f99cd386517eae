/*
 * Passes the feed's needs for settings, web requests, file names and picture storage on to the kit
 * and the engine, and adds two picture jobs of its own. DownloadPicture waits for a transfer
 * across frames, then hands the bytes to the picture cache, whose callback writes the file and
 * tells the caller. ScalePictures instead holds up its caller until all its worker threads are
 * done.
 */
#include "partnerfeed/FeedServices.h"

#include <algorithm>
#include <cctype>
#include <future>

#include "kit/config/KitSettings.h"
#include "kit/selfads/SelfAd.h"
#include "kit/tools/FileMgr.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"
#include "platform/services/ImageCodec.h"

namespace partnerfeed {

std::string FeedEndpoint() {
    return QorinSDK::Config::KitString("kit.partnerFeed.url");
}

engine::HttpOptions FeedHttpOptions() {
    return QorinSDK::Config::KitHttpOptions();
}

engine::WebRequestPtr PostFeed(const std::string& url, std::string body) {
    return engine::WebRequest::Post(url, std::move(body), "application/json", FeedHttpOptions());
}

bool IsRemoteAddress(std::string_view url) {
    return engine::Http::IsWebAddress(url);
}

// The same rule as the cross-promotion catalogue's pictures: a plain file name in the kit's
// folder, never a path.
bool IsPictureFileName(const std::string& name) {
    return QorinSDK::SelfAds::SelfAd::IsPlainPictureFileName(name);
}

std::string DataFilePath(const std::string& fileName) {
    return QorinSDK::Tools::SdkTools::PathForFile(fileName);
}

QorinSDK::Tools::PictureCache::Use PictureUse(float xScale, float yScale) {
    QorinSDK::Tools::PictureCache::Use use;
    use.xScale = xScale;
    use.yScale = yScale;
    use.logName = "AdsWL";
    use.reportAsSelfAd = false;
    return use;
}

engine::Task DownloadPicture(std::string url, std::string path,
                             QorinSDK::Tools::PictureCache::Use use,
                             std::function<void()> written) {
    auto request = engine::WebRequest::GetRemote(url, FeedHttpOptions());
    auto done = [request] { return request->isDone(); };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(done);
    // A failed transfer ends before Store, so neither the file nor the cache's copy is touched.
    if (!request->ok()) {
        engine::Log::Error("HttpDownload Error: " + request->error());
        co_return;
    }
    // Decoded (and refused when it is not a picture within the limits) on the cache's worker;
    // only an accepted picture is written over the cached file.
    auto bytes = request->bytes();
    // The callback owns copies of path and bytes, because this coroutine may have ended by the
    // time it runs.
    QorinSDK::Tools::PictureCache::Instance().Store(
        path, bytes,
        [path, bytes, written = std::move(written)] {
            // `written` may be empty, and it is skipped when the save fails, so no reload is asked
            // for a file that was not replaced.
            if (QorinSDK::Tools::FileMgr().SaveFile(bytes, path) && written)
                written();
        },
        use);
}

std::vector<engine::TexturePtr> ScalePictures(
    const std::vector<std::pair<engine::TexturePtr, std::pair<int, int>>>& jobs) {
    std::vector<std::future<engine::TexturePtr>> running;
    running.reserve(jobs.size());
    for (const auto& job : jobs) {
        // The async policy starts the work at once; a deferred job would only run inside get(),
        // one after another. Each job holds its own reference to the source texture.
        running.push_back(std::async(std::launch::async, [source = job.first, size = job.second] {
            if (!source || source->empty())
                return engine::TexturePtr();
            // A size cut down to 0 by a small display scale becomes 1.
            const int w = std::clamp(size.first, 1, engine::ImageCodec::kMaxDimension);
            const int h = std::clamp(size.second, 1, engine::ImageCodec::kMaxDimension);
            return std::make_shared<engine::Texture>(
                engine::ImageCodec::ResizeBilinear(*source, w, h));
        }));
    }
    std::vector<engine::TexturePtr> out;
    out.reserve(running.size());
    // Collected in job order, not finishing order, so out[i] belongs to jobs[i]; a missing or
    // empty source gives a null entry.
    for (auto& f : running)
        out.push_back(f.get());
    return out;
}

}  // namespace partnerfeed
