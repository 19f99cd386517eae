#pragma once
// The mobile-advertising service: the calls a network adapter makes and the callbacks it
// hears. `Service()` is the installed implementation; the built-in one (LocalAdService.cpp)
// asks an ad server over HTTP (or fills from built-in creatives when no server is set) and
// shows its ads as overlays of the interface tree. A production adapter would implement the
// same classes.
//
// Threads: every call is made on the main thread. Every callback of an ad object and the
// start-up completion arrive on a worker thread of the service, never on the main thread;
// `ExecuteInUpdate` runs a job on the main thread during a later frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Http.h"

namespace engine::ads {

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The request object of one load; "npa" = "1" asks for non-personalised ads.
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Error codes of a failed load or show.
enum AdErrorCode : int {
    kInternalError = 0,
    kInvalidRequest = 1,
    kNetworkError = 2,
    kNoFill = 3,
    kNotReady = 4,
};

struct AdError {
    int code = kInternalError;
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
    // "Code: <code>, Message: <message>".
    std::string ToString() const;
};

struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// Every callback an ad object may raise; unset ones are skipped. Formats raise the subset
// that applies to them (a banner never earns a reward).
struct AdCallbacks {
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void(const Reward&)> OnUserEarnedReward;
};

class AdObject {
  public:
    virtual ~AdObject() = default;
    // Set before the first load; later changes apply to later callbacks.
    virtual void SetCallbacks(AdCallbacks callbacks) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;
};

// A banner strip. It is on screen while it holds a loaded ad and was last shown (a new view
// stays off screen until Show); each load replaces the ad it shows.
class BannerView : public AdObject {
  public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// A full-screen ad; one load is good for one show.
class InterstitialAd : public AdObject {
  public:
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// A full-screen ad that grants a reward once it has been watched; one load, one show.
class RewardedAd : public AdObject {
  public:
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

struct InitializationStatus {
    bool ready = true;
};

// What the built-in service reads; the kit fills it from its settings.
struct ServiceConfig {
    std::string serverUrl;         // "http://127.0.0.1:8123"; empty: built-in creatives
    HttpOptions http;              // time-outs and body cap of the ad and picture requests
    int offlineFillDelayMs = 400;  // how long a built-in fill takes
    int startUpDelayMs = 150;      // start-up completion after Initialize; < 0 never reports
    // Unit ids starting with this are test units: a no-fill answer is replaced by a built-in
    // creative, so they always fill.
    std::string testUnitPrefix = "ca-app-pub-3940256099942544/";
    bool allowSkip = false;  // the rewarded card's close button shows from the start
};

class Service {
  public:
    virtual ~Service() = default;
    virtual void Configure(const ServiceConfig& config) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void ExecuteInUpdate(std::function<void()> job) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};

// The installed service (the built-in one unless replaced).
Service& Instance();
void Install(std::unique_ptr<Service> service);  // null restores the built-in one

// Names of the ad overlays on screen ("AdServiceBanner", "AdServiceInterstitial",
// "AdServiceRewarded"), for automation and tools.
std::vector<std::string> ShownOverlays();
// Whether a full-screen ad is up (the game behind it is frozen).
bool FullScreenAdShowing();

}  // namespace engine::ads
