#include "kit/tools/PictureCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <sys/stat.h>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/services/HttpPump.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/MainThread.h"

namespace QorinSDK::Tools {

using QorinSDK::Analytics::Analytics;

namespace {
// A cached picture file larger than this is not read at all (no accepted picture compresses
// to more than its decoded size).
constexpr std::size_t kMaxFileBytes = engine::ImageCodec::kAdPictureLimits.maxDecodedBytes;

using State = PictureCache::State;

// A picture at one size: the file and the factors it is resized by.
struct Key {
    std::string path;
    float xScale = 1.0f;
    float yScale = 1.0f;
    auto operator<=>(const Key&) const = default;
};

Key KeyOf(const std::string& path, const PictureCache::Use& use) {
    return Key{path, use.xScale, use.yScale};
}

struct Entry {
    State state = State::Pending;
    engine::TexturePtr texture;
    std::uint64_t lastUse = 0;
};

struct Job {
    Key key;
    std::vector<std::uint8_t> bytes;
    bool fromFile = false;
    engine::TexturePtr source;  // already decoded at another size: only resized
    bool stored = false;        // downloaded bytes for the file: they replace it only when accepted
    std::function<void()> accepted;
    std::string logName;
    bool reportAsSelfAd = true;
    unsigned generation = 0;
};

int ScaledSize(int size, float scale) {
    const double s = std::floor(static_cast<double>(size) * static_cast<double>(scale));
    return static_cast<int>(
        std::clamp(s, 1.0, static_cast<double>(engine::ImageCodec::kMaxDimension)));
}

engine::TexturePtr Resized(const engine::TexturePtr& picture, const Key& key) {
    if (!picture || (key.xScale == 1.0f && key.yScale == 1.0f))
        return picture;
    return std::make_shared<engine::Texture>(engine::ImageCodec::ResizeBilinear(
        *picture, ScaledSize(picture->width, key.xScale), ScaledSize(picture->height, key.yScale)));
}

// Reads a regular file of at most kMaxFileBytes; false when it is missing or not one.
bool ReadPictureFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        why = "file of " + std::to_string(info.st_size) + " bytes is too large for a picture";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "cannot read the file";
        return false;
    }
    return true;
}
}  // namespace

struct PictureCache::Impl : std::enable_shared_from_this<PictureCache::Impl> {
    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    bool busy = false;
    bool stop = false;
    std::thread thread;
    std::atomic<int> done{0};
    std::atomic<unsigned> generation{0};
    std::function<void(const std::string&)> observer;  // under mutex

    // Main thread only.
    std::map<Key, Entry> entries;
    std::size_t held = 0;
    std::uint64_t clock = 0;

    void Enqueue(Job job) {
        engine::EnsureHttpPumpRegistered();  // runs the main-thread jobs the worker posts
        EnsureFrameSystem();
        job.generation = generation.load();
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
            if (!thread.joinable())
                thread = std::thread([this] { Run(); });
        }
        wake.notify_one();
    }

    void Run() {
        for (;;) {
            Job job;
            std::function<void(const std::string&)> watch;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty(); });
                if (stop)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
                busy = true;
                watch = observer;
            }
            if (watch)
                watch(job.key.path);
            Decode(std::move(job));
            {
                std::lock_guard lock(mutex);
                busy = false;
            }
            ++done;
            idle.notify_all();
        }
    }

    void Decode(Job job) {
        std::string error;
        bool missing = false;
        engine::TexturePtr texture;
        if (job.source) {
            texture = job.source;
        } else {
            if (job.fromFile) {
                std::string why;
                if (!ReadPictureFile(job.key.path, job.bytes, why)) {
                    missing = why.empty();
                    error = why;
                }
            }
            if (!missing && error.empty())
                texture = engine::ImageCodec::DecodeWithin(
                    job.bytes, engine::ImageCodec::kAdPictureLimits, &error);
        }
        texture = Resized(texture, job.key);
        std::weak_ptr<Impl> weak = weak_from_this();
        engine::MainThread::Post([weak, job = std::move(job), texture, error, missing]() mutable {
            auto self = weak.lock();
            if (!self || job.generation != self->generation.load())
                return;  // the cache was cleared meanwhile
            self->Finished(job, texture, error, missing);
        });
    }

    void Finished(const Job& job, const engine::TexturePtr& texture, const std::string& error,
                  bool missing) {
        if (job.stored && texture)
            ForgetPath(job.key.path);  // its file is replaced: every size is let go
        if (job.stored && !texture) {
            // The file keeps its picture, and what is kept of it stays.
            Refuse(job, error);
            Entry& kept = entries[job.key];
            if (!kept.texture)
                kept.state = State::Refused;
            return;
        }
        Entry& e = entries[job.key];
        if (e.texture)
            held -= e.texture->pixels.size();
        e.texture = nullptr;
        if (texture) {
            e.state = State::Ready;
            e.texture = texture;
            e.lastUse = ++clock;
            held += texture->pixels.size();
            if (job.accepted)
                job.accepted();
            Evict(job.key);
            return;
        }
        if (missing) {
            e.state = State::Missing;
            return;
        }
        e.state = State::Refused;
        Refuse(job, error);
    }

    void Refuse(const Job& job, const std::string& error) {
        engine::Log::Error(job.logName + ": picture refused (" + error + "): " + job.key.path);
        if (!job.reportAsSelfAd)
            return;
        const bool tooLarge = error.starts_with("picture too large");
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::DownloadRemoteData),
                          Name(Result::Failed), tooLarge ? "PictureTooLarge" : "NotAPicture"},
                         {2});
    }

    void Evict(const Key& keep) {
        while (held > kBudgetBytes) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->second.state == State::Ready && it->first != keep &&
                    (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
                    oldest = it;
            if (oldest == entries.end())
                return;
            held -= oldest->second.texture->pixels.size();
            entries.erase(oldest);
        }
    }

    void ForgetPath(const std::string& path) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        for (auto it = entries.lower_bound(Key{path, -kInfinity, -kInfinity});
             it != entries.end() && it->first.path == path;) {
            if (it->second.texture)
                held -= it->second.texture->pixels.size();
            it = entries.erase(it);
        }
    }

    static void EnsureFrameSystem();

    static Job JobFor(const Key& key, const Use& use) {
        Job job;
        job.key = key;
        job.logName = use.logName;
        job.reportAsSelfAd = use.reportAsSelfAd;
        return job;
    }
};

namespace {
// On a virtual clock (a frame-wait budget is set, as in headless runs) frames run far faster
// than a decode: each frame then waits for the worker to finish what it was given, so a run
// sees its pictures within the same number of frames on any machine. A windowed frame never
// waits. The bound only guards against a worker that never comes back.
class FrameWait final : public engine::System {
  public:
    void FrameUpdate(float) override {
        if (engine::Http::frameWaitMs() > 0)
            PictureCache::Instance().WaitIdle(kFrameWaitMs);
    }

  private:
    static constexpr int kFrameWaitMs = 10000;
};
}  // namespace

void PictureCache::Impl::EnsureFrameSystem() {
    static FrameWait system;
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    engine::Engine::Get().AddSystem(&system);
}

PictureCache& PictureCache::Instance() {
    // Never destroyed: the worker may still be decoding at exit. The guard stops and joins it
    // (a decode is bounded by the picture limits).
    static PictureCache* cache = new PictureCache();
    static struct ExitGuard {
        ~ExitGuard() {
            auto& impl = *cache->impl_;
            {
                std::lock_guard lock(impl.mutex);
                impl.stop = true;
            }
            impl.wake.notify_all();
            if (impl.thread.joinable())
                impl.thread.join();
        }
    } guard;
    return *cache;
}

PictureCache::PictureCache() : impl_(std::make_shared<Impl>()) {}
PictureCache::~PictureCache() = default;

engine::TexturePtr PictureCache::Get(const std::string& path, const Use& use) {
    auto it = impl_->entries.find(KeyOf(path, use));
    if (it == impl_->entries.end()) {
        Prefetch(path, use);
        return nullptr;
    }
    if (it->second.state != State::Ready)
        return nullptr;
    it->second.lastUse = ++impl_->clock;
    return it->second.texture;
}

void PictureCache::Prefetch(const std::string& path, const Use& use) {
    const Key key = KeyOf(path, use);
    auto [it, inserted] = impl_->entries.try_emplace(key);
    if (!inserted && it->second.state != State::Missing)
        return;  // decoding, kept or refused already
    it->second.state = State::Pending;
    Job job = Impl::JobFor(key, use);
    // The same file kept at its own size is only resized, not read and decoded again.
    if (key.xScale != 1.0f || key.yScale != 1.0f) {
        auto plain = impl_->entries.find(Key{path});
        if (plain != impl_->entries.end() && plain->second.state == State::Ready)
            job.source = plain->second.texture;
    }
    job.fromFile = !job.source;
    impl_->Enqueue(std::move(job));
}

PictureCache::State PictureCache::StateOf(const std::string& path, const Use& use) const {
    auto it = impl_->entries.find(KeyOf(path, use));
    return it == impl_->entries.end() ? State::Unknown : it->second.state;
}

void PictureCache::Store(const std::string& path, std::vector<std::uint8_t> bytes,
                         std::function<void()> accepted, const Use& use) {
    // What is kept of the file stays until the new bytes are accepted; with nothing kept the
    // picture is pending (no read of the file meanwhile).
    const Key key = KeyOf(path, use);
    Entry& entry = impl_->entries[key];
    if (!entry.texture)
        entry.state = State::Pending;
    Job job = Impl::JobFor(key, use);
    job.stored = true;
    job.bytes = std::move(bytes);
    job.accepted = std::move(accepted);
    impl_->Enqueue(std::move(job));
}

void PictureCache::Forget(const std::string& path) {
    impl_->ForgetPath(path);
}

void PictureCache::SetWorkObserver(std::function<void(const std::string& path)> observer) {
    std::lock_guard lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

bool PictureCache::WaitIdle(int timeoutMs) {
    std::unique_lock lock(impl_->mutex);
    return impl_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return impl_->queue.empty() && !impl_->busy; });
}

void PictureCache::Clear() {
    ++impl_->generation;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queue.clear();
    }
    impl_->entries.clear();
    impl_->held = 0;
}

std::size_t PictureCache::bytesHeld() const {
    return impl_->held;
}

int PictureCache::decodesDone() const {
    return impl_->done.load();
}

}  // namespace QorinSDK::Tools
