#pragma once
// Every service the partner-ads feed takes from the kit and the engine, in one place: the feed
// endpoint, the POST, picture downloads into the kit's data directory, how the picture cache
// keeps the pictures and the rules on what remote data may name. The rest of the feed calls only
// these.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/tools/PictureCache.h"
#include "platform/core/Task.h"
#include "platform/render/Texture.h"
#include "platform/services/Http.h"

namespace partnerfeed {

// Largest feed document (the "data" text of the envelope) that is parsed.
inline constexpr std::size_t kMaxFeedDocumentBytes = 256 * 1024;

// The feed endpoint: kit setting "kit.partnerFeed.url" (settings.json in the data directory
// overrides the shipped value). Empty when none is configured.
std::string FeedEndpoint();
// Time-outs and the body cap of the kit's web requests.
engine::HttpOptions FeedHttpOptions();
// Posts `body` (UTF-8 JSON) to `url`.
engine::WebRequestPtr PostFeed(const std::string& url, std::string body);

// Remote data may only name http(s) addresses.
bool IsRemoteAddress(std::string_view url);
// A cache file name a feed may use: a plain picture file name (no separator, no parent
// reference, no leading dot, a .png/.jpg/.jpeg ending), so a feed can never name the profile,
// the settings, the cached feed or anything outside the data directory.
bool IsPictureFileName(const std::string& name);
// Full path of `fileName` in the kit's data directory.
std::string DataFilePath(const std::string& fileName);

// How the feed's pictures are kept by the kit's picture cache: decoded on its worker within
// the ad picture limits (2048 on a side, 8 MB decoded) and scaled there by (xScale, yScale),
// sizes rounded down and at least one pixel; refusals are logged as the feed's.
QorinSDK::Tools::PictureCache::Use PictureUse(float xScale, float yScale);

// Downloads `url` across frames and, only when the transfer succeeded and the body decodes as
// a picture within the limits, replaces `path` with it (written beside it and renamed over it,
// so a failed or cut-short download never touches a good cached picture). The decode runs on
// the picture cache's worker, which keeps the texture scaled as `use` says; `written` runs on
// the main thread once the file is written, and never for a download that failed.
engine::Task DownloadPicture(std::string url, std::string path,
                             QorinSDK::Tools::PictureCache::Use use, std::function<void()> written);
// Scales several pictures at once, each on its own worker thread, and returns when all are
// done (the default pictures at start).
std::vector<engine::TexturePtr> ScalePictures(
    const std::vector<std::pair<engine::TexturePtr, std::pair<int, int>>>& jobs);

}  // namespace partnerfeed
