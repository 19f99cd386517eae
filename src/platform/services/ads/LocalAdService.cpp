// The built-in mobile-ads service. A load asks the ad server once
// (GET <server>/ad?unit=<id>&format=<banner|interstitial|rewarded>), fetches the creative's
// picture, decodes it on the service's worker thread and reports there; without a server a
// built-in creative fills after a short delay. Shown ads are AdOverlay panels.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Host.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/JsonValue.h"
#include "platform/services/MainThread.h"
#include "platform/services/ads/AdOverlay.h"
#include "platform/services/ads/MobileAds.h"

namespace engine::ads {

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

namespace {

using Clock = std::chrono::steady_clock;

// Jobs run one at a time on the service thread, each at or after its due time, in due-time
// then posting order. An engine reset moves the epoch on: jobs of the old epoch are dropped.
class Worker {
  public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
            jobs_.clear();
        }
        cv_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> job, int delayMs = 0) {
        const unsigned epoch = epoch_.load();
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.push_back({Clock::now() + std::chrono::milliseconds(std::max(0, delayMs)), seq_++,
                             epoch, std::move(job)});
            std::push_heap(jobs_.begin(), jobs_.end(), Later);
            posted_ = true;
        }
        cv_.notify_all();
    }
    void NewEpoch() {
        std::lock_guard<std::mutex> lock(m_);
        epoch_.fetch_add(1);
        jobs_.clear();
    }
    unsigned epoch() const { return epoch_.load(); }
    // Whether anything was posted since the last call.
    bool TakePosted() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(posted_, false);
    }
    // A job is running or due.
    bool Busy() {
        std::lock_guard<std::mutex> lock(m_);
        return running_ || (!jobs_.empty() && jobs_.front().due <= Clock::now());
    }
    // Waits up to `ms` until no job is running and none is due (jobs posted by jobs too).
    void WaitIdle(int ms) {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] {
            return !running_ && (jobs_.empty() || jobs_.front().due > Clock::now());
        });
    }

  private:
    struct Job {
        Clock::time_point due;
        unsigned long long seq;
        unsigned epoch;
        std::function<void()> run;
    };
    static bool Later(const Job& a, const Job& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    void Run() {
        std::unique_lock<std::mutex> lock(m_);
        while (!stop_) {
            if (jobs_.empty()) {
                cv_.wait(lock);
                continue;
            }
            if (jobs_.front().due > Clock::now()) {
                cv_.wait_until(lock, jobs_.front().due);
                continue;
            }
            std::pop_heap(jobs_.begin(), jobs_.end(), Later);
            Job job = std::move(jobs_.back());
            jobs_.pop_back();
            if (job.epoch != epoch_.load())
                continue;
            running_ = true;
            lock.unlock();
            job.run();
            lock.lock();
            running_ = false;
            idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    bool running_ = false;
    bool posted_ = false;
    std::vector<Job> jobs_;
    unsigned long long seq_ = 0;
    std::atomic<unsigned> epoch_{0};
    bool stop_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// The service's own delays (start-up, built-in fills) run on the engine's real-time clock, so
// a headless run on the virtual clock sees them after the same number of frames every time.
// Due jobs go to the worker, which runs them (and raises their callbacks) there.
class Timers : public System {
  public:
    static constexpr int kFrameWaitMs = 2000;
    void After(double seconds, std::function<void()> job) {
        pending_.push_back({Time::realtimeSinceStartup() + seconds, std::move(job)});
    }
    void FrameUpdate(float) override {
        const double now = Time::realtimeSinceStartup();
        for (size_t i = 0; i < pending_.size();) {
            if (pending_[i].due <= now + 1e-9) {
                TheWorker().Post(std::move(pending_[i].job));
                pending_.erase(pending_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        // On a virtual clock (a frame-wait budget is set, as in headless runs) the worker
        // answers within the frame that gave it work, so a fast frame never outruns the
        // service; a windowed frame never waits for it. The bound is generous because a
        // loaded machine (or a sanitizer build) can take far longer than a frame to draw a
        // creative, and a run on the virtual clock must see the same frames either way; it
        // only guards against a worker that never comes back.
        const bool posted = TheWorker().TakePosted();
        if (Http::frameWaitMs() > 0 && (posted || TheWorker().Busy()))
            TheWorker().WaitIdle(kFrameWaitMs);
    }
    void OnReset() override {
        pending_.clear();
        TheWorker().NewEpoch();
    }

  private:
    struct Pending {
        double due;
        std::function<void()> job;
    };
    std::vector<Pending> pending_;
};

Timers& TheTimers() {
    static Timers* timers = [] {
        static Timers t;
        Engine::Get().AddSystem(&t);
        return &t;
    }();
    return *timers;
}

// Runs `job` on the worker after `ms` of engine real time (main thread only).
void Later(int ms, std::function<void()> job) {
    if (ms <= 0)
        TheWorker().Post(std::move(job));
    else
        TheTimers().After(ms / 1000.0, std::move(job));
}

enum class Format { Banner, Interstitial, Rewarded };
const char* FormatName(Format f) {
    switch (f) {
        case Format::Banner:
            return "banner";
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded";
    }
    return "banner";
}

std::string UrlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Printable ASCII only, at most `max` characters: server texts reach logs and event names.
std::string Clean(const std::string& s, size_t max) {
    std::string out;
    for (char c : s) {
        if (out.size() >= max)
            break;
        out += (c >= 32 && c < 127) ? c : ' ';
    }
    return out;
}

// What a load and its callbacks share with the worker thread.
struct Core {
    std::mutex m;
    AdCallbacks callbacks;
    std::string unitId;
    Format format = Format::Banner;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool destroyed = false;
    bool loaded = false;
    unsigned generation = 0;   // the current load; answers of older loads are dropped
    Creative creative;         // of the last load that filled
    WebRequestPtr request;     // main thread only
    WebRequestPtr picture;     // main thread only
    Ref<AdOverlay> strip;      // banner views: main thread only
    bool shown = false;        // banner views: last asked to show
    bool paidForLoad = false;  // banner views: the current fill has been paid for
    unsigned seed = 0;
};
using CorePtr = std::shared_ptr<Core>;

// Runs `pick(callbacks)` on the worker unless the object was destroyed meanwhile.
template <class Pick>
void Deliver(const CorePtr& core, Pick pick, int delayMs = 0) {
    Later(delayMs, [core, pick] {
        AdCallbacks copy;
        {
            std::lock_guard<std::mutex> lock(core->m);
            if (core->destroyed)
                return;
            copy = core->callbacks;
        }
        pick(copy);
    });
}

void DeliverFailure(const CorePtr& core, unsigned generation, AdError error) {
    TheWorker().Post([core, generation, error] {
        std::function<void(const AdError&)> cb;
        {
            std::lock_guard<std::mutex> lock(core->m);
            if (core->destroyed || generation != core->generation)
                return;
            core->loaded = false;
            cb = core->callbacks.OnAdFailedToLoad;
        }
        if (cb)
            cb(error);
    });
}

void RefreshBanner(const CorePtr& core);

// Marks the load filled with `creative` and reports it (on the worker).
void DeliverFill(const CorePtr& core, unsigned generation, Creative creative) {
    TheWorker().Post([core, generation, creative] {
        std::function<void()> cb;
        {
            std::lock_guard<std::mutex> lock(core->m);
            if (core->destroyed || generation != core->generation)
                return;
            core->creative = creative;
            core->loaded = true;
            core->paidForLoad = false;
            cb = core->callbacks.OnAdLoaded;
        }
        if (core->format == Format::Banner)
            MainThread::Post([core] { RefreshBanner(core); });
        if (cb)
            cb();
    });
}

struct ServiceSettings {
    ServiceConfig config;
};
ServiceSettings& Config() {
    static ServiceSettings s;
    return s;
}

bool IsTestUnit(const std::string& unitId) {
    const std::string& prefix = Config().config.testUnitPrefix;
    return !prefix.empty() && unitId.starts_with(prefix);
}

void FillBuiltIn(const CorePtr& core, unsigned generation, int delayMs) {
    const bool full = core->format != Format::Banner;
    const unsigned seed = core->seed++;
    Later(delayMs, [core, generation, full, seed] {
        DeliverFill(core, generation, BuiltInCreative(full, seed));
    });
}

// The creative's picture: fetched from the server, decoded on the worker; a picture that
// cannot be had gives way to a built-in one (the ad still fills).
void FetchPicture(const CorePtr& core, unsigned generation, Creative creative,
                  const std::string& imageUrl) {
    if (imageUrl.empty() || !Host::IsSafeWebUrl(imageUrl)) {
        creative.picture = BuiltInCreative(core->format != Format::Banner, 0).picture;
        DeliverFill(core, generation, std::move(creative));
        return;
    }
    core->picture = WebRequest::Get(imageUrl, Config().config.http);
    // The request holds its callback and the object holds its request: the callback holds
    // the object weakly.
    std::weak_ptr<Core> weak = core;
    core->picture->OnComplete([weak, generation, creative](const WebRequest& r) mutable {
        CorePtr core = weak.lock();
        if (!core || generation != core->generation)
            return;
        std::vector<std::uint8_t> bytes = r.ok() ? r.bytes() : std::vector<std::uint8_t>{};
        const bool full = core->format != Format::Banner;
        TheWorker().Post([core, generation, creative, bytes = std::move(bytes), full]() mutable {
            std::string error;
            creative.picture = bytes.empty() ? nullptr : ImageCodec::Decode(bytes, &error);
            if (!creative.picture) {
                Log::Warning("Ads: the creative picture could not be used" +
                             (error.empty() ? std::string() : ": " + error));
                creative.picture = BuiltInCreative(full, 0).picture;
            }
            DeliverFill(core, generation, std::move(creative));
        });
    });
}

void HandleAdAnswer(const CorePtr& core, unsigned generation, const WebRequest& r) {
    if (generation != core->generation)
        return;
    if (!r.ok()) {
        if (r.result() == WebRequest::Result::ProtocolError)
            DeliverFailure(
                core, generation,
                {kInternalError, "HTTP " + std::to_string(r.status()) + " " + Clean(r.text(), 60)});
        else if (r.result() == WebRequest::Result::DataProcessingError)
            DeliverFailure(core, generation, {kInternalError, "Ad response too large"});
        else
            DeliverFailure(core, generation, {kNetworkError, "Network error " + r.error()});
        return;
    }
    std::optional<JsonValue> doc = JsonValue::Parse(r.text());
    if (!doc || !doc->isObject() || !(*doc)["fill"].isBool()) {
        Log::Warning("Ads: malformed ad response for " + core->unitId);
        DeliverFailure(core, generation, {kInternalError, "Malformed ad response"});
        return;
    }
    if (!(*doc)["fill"].asBool()) {
        if (IsTestUnit(core->unitId))
            FillBuiltIn(core, generation, 0);
        else
            DeliverFailure(core, generation, {kNoFill, "No fill."});
        return;
    }
    Creative creative;
    creative.id = Clean((*doc)["id"].asString(), 64);
    creative.headline = Clean((*doc)["headline"].asString(), 80);
    const std::string click = (*doc)["click"].asString();
    creative.click = Host::IsSafeWebUrl(click) && click.size() <= 2048 ? click : std::string();
    creative.skippable = (*doc)["skippable"].asBool(false);
    FetchPicture(core, generation, std::move(creative), (*doc)["image"].asString());
}

void Load(const CorePtr& core, const AdRequest& request) {
    unsigned generation;
    {
        std::lock_guard<std::mutex> lock(core->m);
        if (core->destroyed)
            return;
        generation = ++core->generation;
        if (core->format != Format::Banner)
            core->loaded = false;
    }
    if (core->request)
        core->request->Abort();
    const ServiceConfig& cfg = Config().config;
    if (core->unitId.empty()) {
        DeliverFailure(core, generation, {kInvalidRequest, "Invalid ad unit id"});
        return;
    }
    if (cfg.serverUrl.empty()) {
        FillBuiltIn(core, generation, cfg.offlineFillDelayMs);
        return;
    }
    std::string url = cfg.serverUrl;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += "/ad?unit=" + UrlEncode(core->unitId) + "&format=" + FormatName(core->format);
    auto npa = request.extras.find("npa");
    if (npa != request.extras.end() && npa->second == "1")
        url += "&npa=1";
    core->request = WebRequest::Get(url, cfg.http);
    std::weak_ptr<Core> weak = core;
    core->request->OnComplete([weak, generation](const WebRequest& r) {
        if (CorePtr core = weak.lock())
            HandleAdAnswer(core, generation, r);
    });
}

void RefreshBanner(const CorePtr& core) {
    bool visible;
    Creative creative;
    bool pay = false;
    {
        std::lock_guard<std::mutex> lock(core->m);
        visible = core->shown && core->loaded && !core->destroyed;
        creative = core->creative;
        if (visible && !core->paidForLoad)
            pay = core->paidForLoad = true;
    }
    AdOverlay* strip = core->strip.get();
    if (!strip && visible) {
        std::weak_ptr<Core> weak = core;
        AdOverlay::Events events;
        events.clicked = [weak] {
            if (auto c = weak.lock()) {
                Deliver(c, [](AdCallbacks& cb) {
                    if (cb.OnAdOpening)
                        cb.OnAdOpening();
                });
                // Back from the click-through.
                Deliver(
                    c,
                    [](AdCallbacks& cb) {
                        if (cb.OnAdClosed)
                            cb.OnAdClosed();
                    },
                    50);
            }
        };
        strip = AdOverlay::CreateBanner(core->size, core->position, std::move(events));
        core->strip = strip;
    }
    if (strip) {
        if (visible)
            strip->SetCreative(creative);
        strip->SetVisible(visible);
    }
    if (pay)
        Deliver(core, [](AdCallbacks& cb) {
            if (cb.OnAdPaid)
                cb.OnAdPaid(AdValue{1000, "USD"});
        });
}

void ShowFullScreen(const CorePtr& core) {
    Creative creative;
    bool ready;
    {
        std::lock_guard<std::mutex> lock(core->m);
        ready = core->loaded && !core->destroyed;
        core->loaded = false;  // one load, one show
        creative = core->creative;
    }
    if (!ready || FullScreenAdShowing()) {
        const AdError error{kNotReady, ready ? "Another ad is showing." : "The ad is not ready."};
        Deliver(core, [error](AdCallbacks& cb) {
            if (cb.OnAdFailedToShow)
                cb.OnAdFailedToShow(error);
        });
        return;
    }
    std::weak_ptr<Core> weak = core;
    AdOverlay::Events events;
    events.rewarded = [weak] {
        if (auto c = weak.lock())
            Deliver(c, [](AdCallbacks& cb) {
                if (cb.OnUserEarnedReward)
                    cb.OnUserEarnedReward(Reward{});
            });
    };
    events.closed = [weak] {
        if (auto c = weak.lock())
            Deliver(c, [](AdCallbacks& cb) {
                if (cb.OnAdClosed)
                    cb.OnAdClosed();
            });
    };
    const auto kind = core->format == Format::Rewarded ? AdOverlay::Kind::Rewarded
                                                       : AdOverlay::Kind::Interstitial;
    AdOverlay::ShowFullScreen(kind, creative, Config().config.allowSkip, std::move(events));
    Deliver(core, [](AdCallbacks& cb) {
        if (cb.OnAdOpening)
            cb.OnAdOpening();
        if (cb.OnAdImpressionRecorded)
            cb.OnAdImpressionRecorded();
        if (cb.OnAdPaid)
            cb.OnAdPaid(AdValue{5000, "USD"});
    });
}

void DestroyCore(const CorePtr& core) {
    {
        std::lock_guard<std::mutex> lock(core->m);
        core->destroyed = true;
        core->loaded = false;
    }
    if (core->request)
        core->request->Abort();
    if (auto* strip = core->strip.get())
        Destroy(&strip->gameObject());
    core->strip.reset();
}

template <class Base>
class LocalAd : public Base {
  public:
    explicit LocalAd(CorePtr core) : core_(std::move(core)) {}
    ~LocalAd() override = default;
    void SetCallbacks(AdCallbacks callbacks) override {
        std::lock_guard<std::mutex> lock(core_->m);
        core_->callbacks = std::move(callbacks);
    }
    void LoadAd(const AdRequest& request) override { Load(core_, request); }
    void Destroy() override { DestroyCore(core_); }
    const std::string& unitId() const override { return core_->unitId; }

  protected:
    CorePtr core_;
};

class LocalBanner final : public LocalAd<BannerView> {
  public:
    using LocalAd::LocalAd;
    void Show() override {
        core_->shown = true;
        RefreshBanner(core_);
    }
    void Hide() override {
        core_->shown = false;
        RefreshBanner(core_);
    }
};

template <class Base>
class LocalFullScreen final : public LocalAd<Base> {
  public:
    using LocalAd<Base>::LocalAd;
    bool IsLoaded() const override {
        std::lock_guard<std::mutex> lock(this->core_->m);
        return this->core_->loaded && !this->core_->destroyed;
    }
    void Show() override { ShowFullScreen(this->core_); }
};

CorePtr NewCore(const std::string& unitId, Format format) {
    auto core = std::make_shared<Core>();
    core->unitId = unitId;
    core->format = format;
    static unsigned seeds = 0;
    core->seed = seeds++;
    return core;
}

class LocalService final : public Service {
  public:
    LocalService() { TheTimers(); }
    void Configure(const ServiceConfig& config) override { Config().config = config; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        const int delay = Config().config.startUpDelayMs;
        if (delay < 0 || !onComplete)
            return;
        Later(delay, [onComplete] { onComplete(InitializationStatus{}); });
    }
    void ExecuteInUpdate(std::function<void()> job) override { MainThread::Post(std::move(job)); }

    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override {
        CorePtr core = NewCore(unitId, Format::Banner);
        core->size = size;
        core->position = position;
        return std::make_shared<LocalBanner>(core);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override {
        return std::make_shared<LocalFullScreen<InterstitialAd>>(
            NewCore(unitId, Format::Interstitial));
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override {
        return std::make_shared<LocalFullScreen<RewardedAd>>(NewCore(unitId, Format::Rewarded));
    }
};

std::unique_ptr<Service>& Installed() {
    static std::unique_ptr<Service> s;
    return s;
}

}  // namespace

Service& Instance() {
    auto& s = Installed();
    if (!s)
        s = std::make_unique<LocalService>();
    return *s;
}

void Install(std::unique_ptr<Service> service) {
    Installed() = std::move(service);
}

std::vector<std::string> ShownOverlays() {
    std::vector<std::string> out;
    for (AdOverlay* o : FindObjectsOfType<AdOverlay>())
        out.push_back(o->gameObject().name());
    return out;
}

bool FullScreenAdShowing() {
    for (AdOverlay* o : FindObjectsOfType<AdOverlay>())
        if (o->kind() != AdOverlay::Kind::Banner && !o->gameObject().state().destroyRequested)
            return true;
    return false;
}

}  // namespace engine::ads
