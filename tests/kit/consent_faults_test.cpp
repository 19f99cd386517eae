// The region query against every way a consent host can misbehave: refused, silent, failing,
// answering without the member, with odd spacing, cut off, oversized or dripping. Each gives
// the answer the consent rule wants (a failure means "ask for consent"), and no frame waits
// for the network.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "kit/FaultHosts.h"
#include "kit/KitFixture.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "platform/core/Engine.h"

namespace {

using QorinSDK::Consent::SdkGDPRConsentDialog;
using namespace kittest;
using testsupport::LocalHttpServer;
using testsupport::RawHttpServer;

// This is the one well-formed answer that means consent need not be asked, 38 bytes long. The
// cut-off case below relies on that length.
const std::string kFalse = R"({"is_request_in_eea_or_unknown":false})";
const std::string kPath = "/getconfig/pubvendors";

// One row of the table. The host is started by a closure, so it comes up when the row's own test
// runs and not while the table is built.
struct Fault {
    const char* name;
    std::function<FaultHost()> start;
    bool answer;   // true: consent is asked
    // Kept apart from answer because "ask for consent" has two causes: a query that broke, or one
    // that succeeded with a body that does not say false.
    bool failure;  // the query itself failed (an error line is logged)
};

// Builds a valid JSON body of exactly the requested size. The opening text takes 45 bytes and two
// are held back for the closing quote and brace, so Padded(60000) adds 59953 fillers. The size
// must be at least 47, or the unsigned subtraction wraps round. The table expects 60000 bytes to
// pass and 1048576 to fail, so the download cap has to stay between them.
std::string Padded(size_t bytes) {
    std::string body = R"({"is_request_in_eea_or_unknown":false,"pad":")";
    body.append(bytes - body.size() - 2, 'x');
    return body + "\"}";
}

const Fault kFaults[] = {
    {"refused", [] { return RefusingHost(); }, true, true},
    {"stall past every time-out", [] { return AdServerHost({"--stall"}); }, true, true},
    {"held open without a word", [] { return SilentHost(); }, true, true},
    {"HTTP 500",
     [] {
         return AdServerHost({"--eea", "fail"});
     },
     true, true},
    {"a body without the member",
     [] {
         // The member name here lacks its "_or_unknown" ending. The false behind it must not
         // count, yet the download itself succeeded, so no error is expected.
         return LocalHost(kPath, LocalHttpServer::Reply::Of(200, R"({"is_request_in_eea":false})"));
     },
     true, false},
    {"false with spaces",
     [] {
         return LocalHost(kPath, LocalHttpServer::Reply::Of(
                                     200, "{\"is_request_in_eea_or_unknown\":  \n false }"));
     },
     false, false},
    {"false from redline-adserver",
     [] {
         return AdServerHost({"--eea", "false"});
     },
     false, false},
    {"true after latency",
     [] {
         return AdServerHost({"--eea", "true", "--latency-ms", "150"});
     },
     true, false},
    {"a complete body that ends at the colon",
     [] { return RawOnce(RawHttpServer::Answer(R"({"is_request_in_eea_or_unknown":)")); }, true,
     false},
    {"a body cut off after the colon",
     [] {
         // The body given is 32 bytes, but the size passed with it is that of the complete kFalse,
         // 38. The row above has the same text without this size and counts as a successful
         // download, whereas this one must count as a failed one.
         return RawOnce(
             RawHttpServer::Answer(R"({"is_request_in_eea_or_unknown":)", kFalse.size()));
     },
     true, true},
    {"a huge body over the download cap",
     [] { return LocalHost(kPath, LocalHttpServer::Reply::Of(200, Padded(1 << 20))); }, true, true},
    {"a large body under the cap",
     [] { return LocalHost(kPath, LocalHttpServer::Reply::Of(200, Padded(60000))); }, false, false},
    {"a slow drip past the time-out",
     [] { return RawHost(RawHttpServer::Drip(RawHttpServer::Answer(kFalse), 1, 25)); }, true, true},
    {"a quick drip that completes",
     [] { return RawHost(RawHttpServer::Drip(RawHttpServer::Answer(kFalse), 16, 20)); }, false,
     false},
};

class ConsentFaultsTest : public kittest::KitFixture,
                          public ::testing::WithParamInterface<Fault> {};

TEST_P(ConsentFaultsTest, GivesTheFallbackWithoutHoldingAFrame) {
    const Fault& fault = GetParam();
    // Held in a local for the whole test, so the host is still there while the query runs.
    FaultHost host = fault.start();
    // An empty host setting also answers true, so a host that failed to start could otherwise pass
    // for a handled fault.
    ASSERT_FALSE(host.url.empty());
    UseKitSettings(R"("consent": {"host": ")" + host.url + R"("})");

    std::optional<bool> answer;
    SdkGDPRConsentDialog::IsGDPRApplicable2([&](bool a) { answer = a; });
    // The result is the longest single frame and not the total wait. A slow answer is therefore
    // fine as long as each tick returned quickly.
    const auto longest =
        TickUntil([&] { return answer.has_value(); }, std::chrono::milliseconds(10000));
    ASSERT_TRUE(answer.has_value()) << "the query never finished";
    EXPECT_EQ(*answer, fault.answer);
    EXPECT_EQ(SdkGDPRConsentDialog::m_isGDPRApplicable, fault.answer);
    // Together with the next check this demands one of two outcomes: the error line for a failed
    // query, or the download line for a completed one.
    EXPECT_EQ(log->Contains("AD: EU_QUERY_URL failed", engine::Log::Level::Error), fault.failure);
    EXPECT_EQ(LogHas("AD: Download EU_QUERY_URL: "), !fault.failure);
    EXPECT_LT(longest, kFrameBudget)
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
    // The 60000-byte row completes and has its body logged, so it would break this limit if the
    // body were written whole.
    for (const auto& line : log->lines())
        EXPECT_LT(line.text.size(), 2000u) << "a remote body reaches the log only in part";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ConsentFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             // Test names cannot hold spaces or punctuation, so those become
                             // underscores: "HTTP 500" turns into HTTP_500. Row names must stay
                             // distinct after this replacement. The cast is needed because isalnum
                             // is undefined for negative char values.
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace
