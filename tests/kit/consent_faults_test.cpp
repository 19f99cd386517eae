// The region query against every way a consent host can misbehave: refused, silent, failing,
// answering without the member, with odd spacing, cut off, oversized or dripping. Each gives
// the answer the consent rule wants (a failure means "ask for consent"), and no frame waits
// for the network.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "kit/KitFixture.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "platform/core/Engine.h"
#include "support/AdServerProcess.h"
#include "support/LocalHttpServer.h"
#include "support/RawHttpServer.h"

namespace {

using QorinSDK::Consent::SdkGDPRConsentDialog;
using testsupport::AdServerProcess;
using testsupport::LocalHttpServer;
using testsupport::RawHttpServer;

constexpr auto kFrameBudget = std::chrono::milliseconds(50);
const std::string kFalse = R"({"is_request_in_eea_or_unknown":false})";

// One consent host to ask; `keep` holds whatever serves it for the length of the case.
struct Host {
    std::string url;
    std::shared_ptr<void> keep;
};

struct Fault {
    const char* name;
    std::function<Host()> start;
    bool answer;   // true: consent is asked
    bool failure;  // the query itself failed (an error line is logged)
};

Host Local(LocalHttpServer::Reply reply) {
    auto s = std::make_shared<LocalHttpServer>();
    s->Route("/getconfig/pubvendors", reply);
    return {s->url(""), s};
}

Host Raw(RawHttpServer::Script script) {
    auto s = std::make_shared<RawHttpServer>(std::move(script));
    return {s->url(), s};
}

// One answer sent at once, then the connection closes.
Host RawOnce(std::string bytes) {
    RawHttpServer::Script script;
    script.steps.push_back({std::move(bytes), 0});
    return Raw(std::move(script));
}

// A connection accepted and held open without a byte of answer.
Host Silent() {
    RawHttpServer::Script script;
    script.holdOpen = true;
    return Raw(std::move(script));
}

Host AdServer(std::vector<std::string> args) {
    auto s = std::make_shared<AdServerProcess>(std::move(args));
    return {s->url(), s};
}

std::string Padded(size_t bytes) {
    std::string body = R"({"is_request_in_eea_or_unknown":false,"pad":")";
    body.append(bytes - body.size() - 2, 'x');
    return body + "\"}";
}

const Fault kFaults[] = {
    {"refused",
     [] {
         return Host{"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()), {}};
     },
     true, true},
    {"stall past every time-out", [] { return AdServer({"--stall"}); }, true, true},
    {"held open without a word", [] { return Silent(); }, true, true},
    {"HTTP 500",
     [] {
         return AdServer({"--eea", "fail"});
     },
     true, true},
    {"a body without the member",
     [] { return Local(LocalHttpServer::Reply::Of(200, R"({"is_request_in_eea":false})")); }, true,
     false},
    {"false with spaces",
     [] {
         return Local(
             LocalHttpServer::Reply::Of(200, "{\"is_request_in_eea_or_unknown\":  \n false }"));
     },
     false, false},
    {"false from redline-adserver",
     [] {
         return AdServer({"--eea", "false"});
     },
     false, false},
    {"true after latency",
     [] {
         return AdServer({"--eea", "true", "--latency-ms", "150"});
     },
     true, false},
    {"a complete body that ends at the colon",
     [] { return RawOnce(RawHttpServer::Answer(R"({"is_request_in_eea_or_unknown":)")); }, true,
     false},
    {"a body cut off after the colon",
     [] {
         return RawOnce(
             RawHttpServer::Answer(R"({"is_request_in_eea_or_unknown":)", kFalse.size()));
     },
     true, true},
    {"a huge body over the download cap",
     [] { return Local(LocalHttpServer::Reply::Of(200, Padded(1 << 20))); }, true, true},
    {"a large body under the cap",
     [] { return Local(LocalHttpServer::Reply::Of(200, Padded(60000))); }, false, false},
    {"a slow drip past the time-out",
     [] { return Raw(RawHttpServer::Drip(RawHttpServer::Answer(kFalse), 1, 25)); }, true, true},
    {"a quick drip that completes",
     [] { return Raw(RawHttpServer::Drip(RawHttpServer::Answer(kFalse), 16, 20)); }, false, false},
};

class ConsentFaultsTest : public kittest::KitFixture,
                          public ::testing::WithParamInterface<Fault> {};

TEST_P(ConsentFaultsTest, GivesTheFallbackWithoutHoldingAFrame) {
    const Fault& fault = GetParam();
    Host host = fault.start();
    ASSERT_FALSE(host.url.empty());
    UseKitSettings(R"("consent": {"host": ")" + host.url + R"("})");

    std::optional<bool> answer;
    SdkGDPRConsentDialog::IsGDPRApplicable2([&](bool a) { answer = a; });
    auto longest = std::chrono::steady_clock::duration::zero();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && std::chrono::steady_clock::now() < giveUp) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine::Get().Tick(1.0 / 60.0);
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    ASSERT_TRUE(answer.has_value()) << "the query never finished";
    EXPECT_EQ(*answer, fault.answer);
    EXPECT_EQ(SdkGDPRConsentDialog::m_isGDPRApplicable, fault.answer);
    EXPECT_EQ(log->Contains("AD: EU_QUERY_URL failed", engine::Log::Level::Error), fault.failure);
    EXPECT_EQ(LogHas("AD: Download EU_QUERY_URL: "), !fault.failure);
    EXPECT_LT(longest, kFrameBudget)
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
    for (const auto& line : log->lines())
        EXPECT_LT(line.text.size(), 2000u) << "a remote body reaches the log only in part";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ConsentFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace
