#include "kit/tools/PictureCache.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <sys/stat.h>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "platform/core/Log.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/MainThread.h"

namespace QorinSDK::Tools {

using QorinSDK::Analytics::Analytics;

namespace {
// A cached picture file larger than this is not read at all (no accepted picture compresses
// to more than its decoded size).
constexpr std::size_t kMaxFileBytes = engine::ImageCodec::kAdPictureLimits.maxDecodedBytes;

enum class State { Pending, Ready, Missing, Refused };

struct Entry {
    State state = State::Pending;
    engine::TexturePtr texture;
    std::uint64_t lastUse = 0;
};

struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
    bool fromFile = false;
    std::function<void()> accepted;
    unsigned generation = 0;
};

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

    // Main thread only.
    std::map<std::string, Entry> entries;
    std::size_t held = 0;
    std::uint64_t clock = 0;

    void Enqueue(Job job) {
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
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty(); });
                if (stop)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
                busy = true;
            }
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
        if (job.fromFile) {
            std::string why;
            if (!ReadPictureFile(job.path, job.bytes, why)) {
                missing = why.empty();
                error = why;
            }
        }
        engine::TexturePtr texture;
        if (!missing && error.empty())
            texture = engine::ImageCodec::DecodeWithin(
                job.bytes, engine::ImageCodec::kAdPictureLimits, &error);
        std::weak_ptr<Impl> weak = weak_from_this();
        engine::MainThread::Post([weak, path = std::move(job.path), gen = job.generation, texture,
                                  error, missing, accepted = std::move(job.accepted)] {
            auto self = weak.lock();
            if (!self || gen != self->generation.load())
                return;  // the cache was cleared meanwhile
            self->Finished(path, texture, error, missing, accepted);
        });
    }

    void Finished(const std::string& path, const engine::TexturePtr& texture,
                  const std::string& error, bool missing, const std::function<void()>& accepted) {
        Entry& e = entries[path];
        if (e.texture)
            held -= e.texture->pixels.size();
        e.texture = nullptr;
        if (texture) {
            e.state = State::Ready;
            e.texture = texture;
            e.lastUse = ++clock;
            held += texture->pixels.size();
            if (accepted)
                accepted();
            Evict(path);
            return;
        }
        if (missing) {
            e.state = State::Missing;
            return;
        }
        e.state = State::Refused;
        engine::Log::Error("SelfAds: picture refused (" + error + "): " + path);
        const bool tooLarge = error.starts_with("picture too large");
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::DownloadRemoteData),
                          Name(Result::Failed), tooLarge ? "PictureTooLarge" : "NotAPicture"},
                         {2});
    }

    void Evict(const std::string& keep) {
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
};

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

engine::TexturePtr PictureCache::Get(const std::string& path) {
    auto it = impl_->entries.find(path);
    if (it == impl_->entries.end()) {
        Prefetch(path);
        return nullptr;
    }
    if (it->second.state != State::Ready)
        return nullptr;
    it->second.lastUse = ++impl_->clock;
    return it->second.texture;
}

void PictureCache::Prefetch(const std::string& path) {
    auto [it, inserted] = impl_->entries.try_emplace(path);
    if (!inserted && it->second.state != State::Missing)
        return;  // decoding, kept or refused already
    it->second.state = State::Pending;
    Job job;
    job.path = path;
    job.fromFile = true;
    impl_->Enqueue(std::move(job));
}

void PictureCache::Store(const std::string& path, std::vector<std::uint8_t> bytes,
                         std::function<void()> accepted) {
    Forget(path);
    impl_->entries[path].state = State::Pending;
    Job job;
    job.path = path;
    job.bytes = std::move(bytes);
    job.accepted = std::move(accepted);
    impl_->Enqueue(std::move(job));
}

void PictureCache::Forget(const std::string& path) {
    auto it = impl_->entries.find(path);
    if (it == impl_->entries.end())
        return;
    if (it->second.texture)
        impl_->held -= it->second.texture->pixels.size();
    impl_->entries.erase(it);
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
