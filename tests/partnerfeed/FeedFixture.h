#pragma once
// A fresh engine, data directory, kit settings and feed state per test, a recorder for opened
// URLs, feed documents built from parts, and PNG pictures to serve.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/ScratchProfile.h"

class WLTAds;

namespace feedtest {

// One <ad> of a feed document; empty members are left out.
struct Ad {
    Ad(std::string adtype_ = {}, std::string name_ = {}, std::string package_ = {},
       std::string img_ = {}, std::string filename_ = {}, std::string menuShow_ = {},
       std::string storeShow_ = {}, std::string playShow_ = {}, std::string exitShow_ = {},
       std::string showinterval_ = {}, std::string showcount_ = {})
        : adtype(std::move(adtype_)),
          name(std::move(name_)),
          package(std::move(package_)),
          img(std::move(img_)),
          filename(std::move(filename_)),
          menuShow(std::move(menuShow_)),
          storeShow(std::move(storeShow_)),
          playShow(std::move(playShow_)),
          exitShow(std::move(exitShow_)),
          showinterval(std::move(showinterval_)),
          showcount(std::move(showcount_)) {}
    std::string adtype, name, package, img, filename, menuShow, storeShow, playShow, exitShow,
        showinterval, showcount;
};
// A whole feed document: <game> with the given top-level elements (already XML) and ads.
std::string FeedXml(const std::string& topElements, const std::vector<Ad>& ads);
// The server's envelope around a document.
std::string Envelope(int rc, const std::string& msg, const std::string& data);
// A PNG of w x h pixels in one colour.
std::vector<std::uint8_t> Png(int w, int h, std::uint32_t rgba = 0xff3366ff);
std::string AsText(const std::vector<std::uint8_t>& bytes);

class FeedFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Kit settings for tests (short time-outs), with `partnerFeedJson` as "partnerFeed".
    void UseFeedSettings(const std::string& url, const std::string& extraKitMembers = "");
    // The partner-ads object as the menu scene builds it; starts on the next frame.
    WLTAds* CreateAds();
    void Frames(int n, double dt = 1.0 / 60.0);
    // Ticks frames (letting the HTTP worker finish in between) until `done` or a frame limit.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Frames until no request is pending.
    void Settle(int frames = 5);

    std::filesystem::path DataPath(const std::string& name) const { return dataDir / name; }
    std::optional<std::string> ReadText(const std::filesystem::path& p) const {
        return test::ReadText(p);
    }
    void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) const;
    void WriteText(const std::filesystem::path& p, const std::string& text) const {
        test::WriteText(p, text);
    }

    std::unique_ptr<test::ScratchProfile> profile;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Log::Capture> log;
    std::vector<std::string> openedUrls;
};

}  // namespace feedtest
