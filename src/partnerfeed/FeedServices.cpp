#include "partnerfeed/FeedServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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

engine::Task DownloadPicture(std::string url, std::string path,
                             std::function<void(bool written)> finished) {
    auto request = engine::WebRequest::GetRemote(url, FeedHttpOptions());
    auto done = [request] { return request->isDone(); };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(done);
    bool written = false;
    if (!request->ok()) {
        engine::Log::Error("HttpDownload Error: " + request->error());
    } else {
        std::string error;
        if (!DecodePicture(request->bytes(), &error))
            engine::Log::Error("AdsWL: downloaded picture rejected (" + error + "): " + path);
        else
            written = QorinSDK::Tools::FileMgr().SaveFile(request->bytes(), path);
    }
    if (finished)
        finished(written);
}

engine::TexturePtr DecodePicture(const std::vector<std::uint8_t>& bytes, std::string* error) {
    engine::TexturePtr picture = engine::ImageCodec::Decode(bytes, error);
    if (picture && (picture->width > kMaxPictureSide || picture->height > kMaxPictureSide)) {
        if (error)
            *error = "picture of " + std::to_string(picture->width) + "x" +
                     std::to_string(picture->height) + " is larger than " +
                     std::to_string(kMaxPictureSide) + " on a side";
        return nullptr;
    }
    return picture;
}

namespace {
int ScaledSize(int size, float scale) {
    const double s = std::floor(static_cast<double>(size) * scale);
    return static_cast<int>(
        std::clamp(s, 1.0, static_cast<double>(engine::ImageCodec::kMaxDimension)));
}
}  // namespace

engine::TexturePtr ScalePicture(const engine::Texture& source, float xScale, float yScale) {
    return std::make_shared<engine::Texture>(engine::ImageCodec::ResizeBilinear(
        source, ScaledSize(source.width, xScale), ScaledSize(source.height, yScale)));
}

std::vector<engine::TexturePtr> ScalePictures(
    const std::vector<std::pair<engine::TexturePtr, std::pair<int, int>>>& jobs) {
    std::vector<std::future<engine::TexturePtr>> running;
    running.reserve(jobs.size());
    for (const auto& job : jobs) {
        running.push_back(std::async(std::launch::async, [source = job.first, size = job.second] {
            if (!source || source->empty())
                return engine::TexturePtr();
            const int w = std::clamp(size.first, 1, engine::ImageCodec::kMaxDimension);
            const int h = std::clamp(size.second, 1, engine::ImageCodec::kMaxDimension);
            return std::make_shared<engine::Texture>(
                engine::ImageCodec::ResizeBilinear(*source, w, h));
        }));
    }
    std::vector<engine::TexturePtr> out;
    out.reserve(running.size());
    for (auto& f : running)
        out.push_back(f.get());
    return out;
}

}  // namespace partnerfeed
