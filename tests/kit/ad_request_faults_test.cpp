// Ad requests against every way an ad server can misbehave: refused, silent, failing,
// answering without the member, with odd spacing, cut off, oversized or dripping. Each load
// fails with the error the service gives such an answer (and its analytics event), the
// interstitial waterfall ends in the cross-promotion panel, and no frame waits for the
// network.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/AdsFixture.h"
#include "kit/FaultHosts.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/SDKMgr.h"
#include "kit/selfads/FullCenterSelfAdsPanel.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/MobileAds.h"

namespace {

using namespace kittest;
using QorinSDK::Ad::AdState;
using testsupport::LocalHttpServer;
using testsupport::RawHttpServer;

// Each row of the table pairs a way to start a misbehaving host with the code its first
// interstitial load must end in, and the one parameterised test runs them all. The test starts the
// host, gives its address to the ad settings, then starts the kit with interstitial loading on and
// ticks frames until the first unit has an answer. A fill ends the test early, once the ad is on
// screen. Any other row goes on through the analytics events and the remaining network unit to the
// cross-promotion panel.
constexpr int kFilled = -1;  // the load succeeds
// The three spaces keep a parser that expects false right after the colon from passing. The text
// is 18 bytes long, and the cut-off row uses that size.
const std::string kNoFill = R"({"fill":   false })";

struct AdFault {
    const char* name;
    std::function<FaultHost()> start;
    // -1 serves as a marker and is tested first, so it never becomes part of an expected event
    // name.
    int code;  // the load's error code, or kFilled
};

// Builds a valid no-fill document of exactly the given size: 21 bytes of opening, the padding,
// then 2 closing bytes. For 1048576 bytes that is 1048553 letters. The size must be at least 23,
// or the unsigned subtraction wraps to a huge count.
std::string Padded(size_t bytes) {
    std::string body = R"({"fill":false,"pad":")";
    body.append(bytes - body.size() - 2, 'x');
    return body + "\"}";
}

// The codes follow how far the answer got: a network error when no complete answer arrives, an
// internal error when one arrives but its status, size or body is unusable, and no fill when a
// false is read. So the same 8 bytes ending at the colon give an internal error when complete, but
// a network error when 18 were announced.
const AdFault kFaults[] = {
    {"refused", [] { return RefusingHost(); }, engine::ads::kNetworkError},
    {"stall past every time-out", [] { return AdServerHost({"--stall"}); },
     engine::ads::kNetworkError},
    {"held open without a word", [] { return SilentHost(); }, engine::ads::kNetworkError},
    {"HTTP 500",
     [] {
         return AdServerHost({"--error-rate", "1"});
     },
     engine::ads::kInternalError},
    {"a body without the member",
     [] { return LocalHost("/ad", LocalHttpServer::Reply::Of(200, R"({"fil":true})")); },
     engine::ads::kInternalError},
    {"false with spaces", [] { return LocalHost("/ad", LocalHttpServer::Reply::Of(200, kNoFill)); },
     engine::ads::kNoFill},
    {"no fill from redline-adserver",
     [] {
         return AdServerHost({"--fill", "0"});
     },
     engine::ads::kNoFill},
    {"a complete body that ends at the colon",
     [] { return RawOnce(RawHttpServer::Answer(R"({"fill":)")); }, engine::ads::kInternalError},
    {"a body cut off after the colon",
     [] { return RawOnce(RawHttpServer::Answer(R"({"fill":)", kNoFill.size())); },
     engine::ads::kNetworkError},
    {"a huge body over the download cap",
     [] { return LocalHost("/ad", LocalHttpServer::Reply::Of(200, Padded(1 << 20))); },
     engine::ads::kInternalError},
    {"a slow drip past the time-out",
     [] { return RawHost(RawHttpServer::Drip(RawHttpServer::Answer(kNoFill), 1, 25)); },
     engine::ads::kNetworkError},
    {"a quick drip that completes",
     [] { return RawHost(RawHttpServer::Drip(RawHttpServer::Answer(kNoFill), 16, 20)); },
     engine::ads::kNoFill},
    {"a fill from redline-adserver after latency",
     [] {
         return AdServerHost({"--fill", "1", "--latency-ms", "100"});
     },
     kFilled},
};

// Compares whole names, so a name without its error code does not match the longer one that
// carries it.
bool RecentHas(const std::string& name) {
    const auto& recent = QorinSDK::Analytics::Analytics::Recent();
    return std::any_of(recent.begin(), recent.end(), [&](const auto& e) { return e.name == name; });
}

// Only the parameter interface is added, because the fixture already brings the test base class
// and a second copy would be ambiguous.
class AdRequestFaultsTest : public AdsFixture, public ::testing::WithParamInterface<AdFault> {};

TEST_P(AdRequestFaultsTest, TheLoadFailsAsTheServiceSaysAndTheWaterfallEndsInCrossPromotion) {
    const AdFault& fault = GetParam();
    // Kept in a local until the test ends, since the later units of the waterfall ask the same
    // address.
    FaultHost host = fault.start();
    ASSERT_FALSE(host.url.empty());
    UseAds(host.url);
    auto config = std::make_shared<TestConfig>();
    config->loadInterstitial = true;
    StartKit(config);
    auto& placement = *Mgr().InterstitialManager;
    // The index of the last network unit below is the size minus two, which would wrap with a
    // single unit.
    ASSERT_GE(placement.AdList().size(), 2u);
    QorinSDK::Ad::IAd& first = *placement.AdList().front();
    // Failure counts as settled too, so a wrong outcome is reported by the checks below and not as
    // a time-out.
    auto settled = [&] {
        const AdState s = first.AdLoadState();
        return s == AdState::OnAdLoaded || s == AdState::OnAdFailedToLoad;
    };
    // The result is the longest single frame, not the whole wait, so a load may take seconds while
    // each frame stays within budget.
    const auto longest = TickUntil(settled, std::chrono::milliseconds(15000));
    ASSERT_TRUE(settled()) << "load state " << static_cast<int>(first.AdLoadState());
    EXPECT_LT(longest, kFrameBudget)
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";

    if (fault.code == kFilled) {
        EXPECT_EQ(first.AdLoadState(), AdState::OnAdLoaded);
        EXPECT_TRUE(RecentHas("AD_Itt_OnAdLoaded"));
        int next = 0;
        QorinSDK::SDKMgr::Instance().ShowInterstitial(
            "", [&] { ++next; }, true, 5);
        EXPECT_TRUE(RunUntilReal([&] { return Shown("AdServiceInterstitial"); }, 2));
        return;
    }
    EXPECT_EQ(first.AdLoadState(), AdState::OnAdFailedToLoad);
    // For unit 0 the names are AD_I_FL_Id_0 and the same with an underscore and the error code
    // added.
    const std::string failed = "AD_I_FL_Id_" + std::to_string(first.Id());
    EXPECT_TRUE(RecentHas(failed)) << failed;
    EXPECT_TRUE(RecentHas(failed + "_" + std::to_string(fault.code)))
        << failed << "_" << fault.code;
    // The rest of the waterfall answers the same way; the request ends at the last unit.
    QorinSDK::Ad::IAd& lastNetwork = *placement.AdList()[placement.AdList().size() - 2];
    // The show below must meet a waterfall whose network units have all failed, otherwise a
    // pending load could still decide what appears.
    TickUntil([&] { return lastNetwork.AdLoadState() == AdState::OnAdFailedToLoad; },
              std::chrono::milliseconds(5000));
    EXPECT_EQ(lastNetwork.AdLoadState(), AdState::OnAdFailedToLoad);
    int next = 0;
    QorinSDK::SDKMgr::Instance().ShowInterstitial(
        "", [&] { ++next; }, true, 5);
    // Stops at the first call, and the exact count after it catches a second call made in the same
    // frame.
    TickUntil([&] { return next > 0; }, std::chrono::milliseconds(3000));
    EXPECT_EQ(next, 1) << "the game goes on";
    EXPECT_FALSE(Shown("AdServiceInterstitial"));
    auto* panel = QorinSDK::SelfAds::SelfAdsMgr::Instance().fullCenterSelfAdsPanelH.get();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy()) << "the cross-promotion panel";
}

INSTANTIATE_TEST_SUITE_P(Servers, AdRequestFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<AdFault>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so "HTTP 500" becomes HTTP_500. The cast matters because
                             // isalnum is undefined for negative char values.
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace
