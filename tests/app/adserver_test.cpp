// redline-adserver as the game's ad service and a developer use it: a child process on a free
// loopback port, asked over real HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/ImageCodec.h"
#include "support/AdServerProcess.h"

namespace {

using testsupport::AdServerProcess;

// Sends one GET over a client of its own, so no connection is shared between requests. The timeout
// is split into seconds and microseconds: 400 ms becomes 0 s and 400000 us. The result tests false
// when no answer came in time.
httplib::Result Get(const AdServerProcess& server, const std::string& target,
                    int readTimeoutMs = 5000) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
    return client.Get(target.c_str());
}

// A failed request or a status other than 200 gives JSON null, and an unreadable body a discarded
// value. Neither equals an expected object, and calling value() on either throws, which also fails
// the test.
nlohmann::json GetJson(const AdServerProcess& server, const std::string& target) {
    auto res = Get(server, target);
    if (!res || res->status != 200)
        return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
}

// Follows each answer to its end: the picture it links is fetched from the same server, decoded
// and measured against the format's size.
TEST(AdServerTest, FillsEachFormatWithACreativeItServes) {
    AdServerProcess server({"--fill", "1"});
    ASSERT_TRUE(server.running()) << server.startOutput();
    struct Case {
        const char* format;
        int width, height;
    };
    for (const Case& c :
         {Case{"banner", 320, 50}, Case{"interstitial", 480, 320}, Case{"rewarded", 480, 320}}) {
        SCOPED_TRACE(c.format);
        auto res = Get(server, std::string("/ad?unit=ca-app-pub-1/2&format=") + c.format);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        auto ad = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(ad.is_object()) << res->body;
        // The defaults are the opposite of what is expected, here and for skippable, so a missing
        // field fails too.
        EXPECT_EQ(ad.value("fill", false), true);
        EXPECT_FALSE(ad.value("id", "").empty());
        EXPECT_FALSE(ad.value("headline", "").empty());
        EXPECT_EQ(ad.value("skippable", true), false);
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with the prefix.
        EXPECT_EQ(ad.value("click", "").rfind("https://", 0), 0u) << ad.value("click", "");
        const std::string image = ad.value("image", "");
        const std::string prefix = server.url("/creative/");
        ASSERT_EQ(image.rfind(prefix, 0), 0u) << image;
        // Get takes a path, so the base URL is cut off and /creative/ with the file name remains.
        auto pic = Get(server, image.substr(server.url().size()));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->status, 200);
        EXPECT_EQ(pic->get_header_value("Content-Type"), "image/png");
        auto tex = engine::ImageCodec::Decode(
            reinterpret_cast<const std::uint8_t*>(pic->body.data()), pic->body.size());
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->width, c.width);
        EXPECT_EQ(tex->height, c.height);
    }
}

// Each --eea setting needs its own process. The two good answers are compared as exact text, so
// even different spacing would fail. The failing case has no expected body; it only must not
// contain the consent key.
TEST(AdServerTest, AnswersTheConsentRegionAsToldOrFails) {
    struct Case {
        const char* eea;
        int status;
        const char* body;
    };
    for (const Case& c : {Case{"true", 200, R"({"is_request_in_eea_or_unknown":true})"},
                          Case{"false", 200, R"({"is_request_in_eea_or_unknown":false})"},
                          Case{"fail", 500, nullptr}}) {
        SCOPED_TRACE(c.eea);
        AdServerProcess server({"--eea", c.eea});
        ASSERT_TRUE(server.running()) << server.startOutput();
        auto res = Get(server, "/getconfig/pubvendors");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.body)
            EXPECT_EQ(res->body, c.body);
        else
            EXPECT_EQ(res->body.find("is_request_in_eea_or_unknown"), std::string::npos);
    }
}

// Three servers run side by side, each with its own options. Rates of 0 and 1 leave nothing to
// chance, so one request to each is enough.
TEST(AdServerTest, NoFillErrorsAndSkippableCreatives) {
    AdServerProcess noFill({"--fill", "0"});
    AdServerProcess errors({"--error-rate", "1"});
    AdServerProcess skippable({"--skippable"});
    ASSERT_TRUE(noFill.running() && errors.running() && skippable.running());
    // Whole objects are compared: a no-fill answer holds fill and no other field.
    EXPECT_EQ(GetJson(noFill, "/ad?unit=u&format=banner"), nlohmann::json({{"fill", false}}));
    auto err = Get(errors, "/ad?unit=u&format=rewarded");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->status, 500);
    EXPECT_FALSE(err->body.empty());
    EXPECT_EQ(GetJson(skippable, "/ad?unit=u&format=rewarded").value("skippable", false), true);
}

// A missing or empty unit and a missing or unknown format are bad requests with 400; a picture
// name the server does not have is a 404.
TEST(AdServerTest, RefusesMalformedRequests) {
    AdServerProcess server;
    ASSERT_TRUE(server.running());
    for (const char* target :
         {"/ad", "/ad?unit=u", "/ad?unit=&format=banner", "/ad?unit=u&format=video"}) {
        auto res = Get(server, target);
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 400) << target;
    }
    auto missing = Get(server, "/creative/no-such-picture-strip.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // %2F is an encoded slash, so the decoded name climbs out of its directory; it must look like
    // any unknown picture.
    auto escape = Get(server, "/creative/..%2F..%2Fetc%2Fpasswd.png");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->status, 404);
}

TEST(AdServerTest, ASeedReplaysTheSameFills) {
    // Each call starts a new process, so the random sequence begins anew, and asks 24 times in
    // turn. The string keeps the order, such as 0110, not just the number of fills.
    auto fills = [](const std::string& seed) {
        AdServerProcess server({"--fill", "0.5", "--seed", seed});
        std::string seq;
        for (int i = 0; i < 24; ++i)
            seq += GetJson(server, "/ad?unit=u&format=banner").value("fill", false) ? '1' : '0';
        return seq;
    };
    const std::string a = fills("7");
    EXPECT_EQ(a, fills("7"));
    // Both digits must occur; otherwise a server that always gives the same answer would pass the
    // replay check.
    EXPECT_NE(a.find('1'), std::string::npos) << a;
    EXPECT_NE(a.find('0'), std::string::npos) << a;
    EXPECT_NE(a, fills("8"));
}

// Checks the lower bound on both endpoints, as the delay applies to more than ads. The steady
// clock keeps a change of system time out of the measurement.
TEST(AdServerTest, LatencyHoldsEveryAnswerBack) {
    AdServerProcess server({"--latency-ms", "300"});
    ASSERT_TRUE(server.running());
    for (const char* target : {"/ad?unit=u&format=banner", "/getconfig/pubvendors"}) {
        const auto start = std::chrono::steady_clock::now();
        auto res = Get(server, target);
        const auto waited = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 200);
        EXPECT_GE(waited, std::chrono::milliseconds(300)) << target;
    }
}

// The 400 ms timeout ends each wait on the silent server. Stop must then still give exit status 0
// within 4 s, so a held request may not block the shutdown.
TEST(AdServerTest, AStallingServerNeverAnswersAndStillStopsAtOnce) {
    AdServerProcess server({"--stall"});
    ASSERT_TRUE(server.running());
    for (const char* target : {"/ad?unit=u&format=interstitial", "/getconfig/pubvendors"})
        EXPECT_FALSE(Get(server, target, 400)) << target;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// The listening socket is bound to 127.0.0.1, never to all addresses.
TEST(AdServerTest, ListensOnLoopbackOnly) {
    AdServerProcess server;
    ASSERT_TRUE(server.running());
    // The kernel's table of IPv4 sockets shows the address really bound, which a loopback request
    // alone could not prove.
    std::ifstream tcp("/proc/net/tcp");
    ASSERT_TRUE(tcp);
    char portHex[8];
    // The table writes ports as four upper-case hex digits: 8080 is 1F90.
    std::snprintf(portHex, sizeof portHex, "%04X", server.port());
    bool found = false;
    for (std::string line; std::getline(tcp, line);) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // A local field such as 0100007F:1F90 has eight address digits, a colon and the port from
        // index 9, 13 characters in all. The heading line drops out here because its state column
        // is not 0A.
        if (state != "0A" || local.size() < 13 || local.substr(9) != portHex)
            continue;  // 0A: listening
        found = true;
        EXPECT_EQ(local.substr(0, 8), "0100007F") << line;
    }
    // Without this, a table with no matching line would skip the address check and pass.
    EXPECT_TRUE(found);
}

// Covers values out of range, words that do not parse, an unknown option and an option without its
// value. Each must end the process before it serves, and Stop then reports its exit status, 2.
TEST(AdServerTest, BadOptionsAreUsageErrors) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--fill", "1.5"},
                                          {"--error-rate", "-0.1"},
                                          {"--eea", "maybe"},
                                          {"--latency-ms", "x"},
                                          {"--seed", "-3"},
                                          {"--frobnicate"},
                                          {"--fill"}}) {
        AdServerProcess server(args);
        EXPECT_FALSE(server.running()) << args[0];
        EXPECT_EQ(server.Stop(), 2) << args[0];
    }
}

}  // namespace
