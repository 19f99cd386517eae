#pragma once
// Pictures that came from outside (downloaded ad art, files cached in the data directory),
// decoded once on a worker thread and kept as textures, so the main thread never reads or
// decodes a picture while a panel rotates.
//
//   auto& cache = QorinSDK::Tools::PictureCache::Instance();
//   if (auto texture = cache.Get(path)) show(texture);   // ready: the kept texture
//   else show(defaultPicture);                          // decoding started (once), or refused
//
// Every decode is held to engine::ImageCodec::kAdPictureLimits (2048 on a side, 8 MB of
// RGBA): a larger picture is refused with a log line and an analytics failure event, and is
// never decoded. Decoded textures are kept up to kBudgetBytes; beyond that the least recently
// used ones are let go (and decoded again when next asked for). A user that draws a picture
// resized (the partner feed scales by the screen width) asks for it with a Use: the resize runs
// on the worker too, and each size is kept as its own texture. Main thread only, except the
// worker itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace QorinSDK::Tools {

// How a user wants a picture kept.
struct PictureCacheUse {
    // Resized bilinearly by these factors (sizes rounded down, at least one pixel).
    float xScale = 1.0f;
    float yScale = 1.0f;
    // Names the user in the log line of a refusal.
    std::string logName = "SelfAds";
    // A refusal is also the self-ads failure event (SelfAds_DownloadRemoteData_Failed_...).
    bool reportAsSelfAd = true;
};

class PictureCache {
  public:
    static constexpr std::size_t kBudgetBytes = 32u * 1024u * 1024u;

    using Use = PictureCacheUse;
    enum class State { Unknown, Pending, Ready, Missing, Refused };

    static PictureCache& Instance();

    // The kept texture of the picture file at `path`; null while it is being decoded (the
    // decode is started on the first call), when the file is missing, or when it was refused.
    engine::TexturePtr Get(const std::string& path, const Use& use = {});
    // Starts decoding `path` now, so that a later Get finds it ready; a file that was missing
    // is looked for again.
    void Prefetch(const std::string& path, const Use& use = {});
    // Where the picture of `path` (at the size of `use`) stands; Unknown when never asked for
    // or let go.
    State StateOf(const std::string& path, const Use& use = {}) const;
    // Decodes downloaded `bytes` on the worker. When they are a picture within the limits,
    // `accepted` runs on the main thread (it stores the file) and the texture is kept as the
    // picture of `path` at the size of `use` (other sizes are let go); otherwise the refusal
    // is logged (and reported as `use` says), `accepted` never runs, and what was kept of the
    // file stays.
    void Store(const std::string& path, std::vector<std::uint8_t> bytes,
               std::function<void()> accepted, const Use& use = {});
    // Forgets `path` at every size (its file changed).
    void Forget(const std::string& path);

    // Runs `observer` on the worker before each job, with the job's path (tests and tools that
    // watch or hold the decoding). Empty to remove.
    void SetWorkObserver(std::function<void(const std::string& path)> observer);

    // Waits until no decode is queued or running, then runs the main-thread work they posted
    // (tests and tools without a frame loop). Returns false on time-out.
    bool WaitIdle(int timeoutMs);
    // Forgets everything; results of decodes still running are dropped (kit reset).
    void Clear();
    std::size_t bytesHeld() const;
    int decodesDone() const;  // decodes the worker has finished since start

    struct Impl;

  private:
    PictureCache();
    ~PictureCache();
    std::shared_ptr<Impl> impl_;
};

}  // namespace QorinSDK::Tools
