#pragma once
// Every service the partner-ads feed takes from the kit and the engine, in one place: the feed
// endpoint, the POST, picture downloads into the kit's data directory, picture decoding and
// the rules on what remote data may name. The rest of the feed calls only these.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Downloads `url` across frames and, only when the transfer succeeded and the body decodes as
// a picture, replaces `path` with it (written beside it and renamed over it, so a failed or
// cut-short download never touches a good cached picture). `finished` learns whether the file
// was written.
engine::Task DownloadPicture(std::string url, std::string path,
                             std::function<void(bool written)> finished);

// Largest partner picture on a side; the feed draws them at most 800 reference pixels wide.
inline constexpr int kMaxPictureSide = 2048;
// Decodes PNG/JPEG bytes; null and `error` set when they are not a picture or larger than
// kMaxPictureSide on a side.
engine::TexturePtr DecodePicture(const std::vector<std::uint8_t>& bytes, std::string* error);
// A bilinear copy scaled by (xScale, yScale), sizes rounded down and at least one pixel.
engine::TexturePtr ScalePicture(const engine::Texture& source, float xScale, float yScale);
// Scales several pictures at once, each on its own worker thread, and returns when all are
// done (the default pictures at start).
std::vector<engine::TexturePtr> ScalePictures(
    const std::vector<std::pair<engine::TexturePtr, std::pair<int, int>>>& jobs);

}  // namespace partnerfeed
