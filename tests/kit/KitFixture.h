#pragma once
// A fresh engine, data directory, preference store, kit settings and kit state per test, with
// recorders for opened URLs and the clipboard, and helpers that drive frames until the HTTP
// worker has answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/ScratchProfile.h"

namespace kittest {

class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Kit settings: defaults suited to tests (short time-outs, small cap), merged with `json`
    // (the inner part of "kit": {...}).
    void UseKitSettings(const std::string& kitMembersJson = "");
    // Registers the shipped catalogue text resource.
    void UseLocalCatalogue(const std::string& xml);

    void Frames(int n);
    // Ticks frames (letting the HTTP worker finish in between) until `done` or a frame limit.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Frames until no request is pending and nothing is queued for the main thread.
    void Settle(int frames = 10);

    std::filesystem::path DataPath(const std::string& name) const { return dataDir / name; }
    std::optional<std::string> ReadText(const std::filesystem::path& p) const {
        return test::ReadText(p);
    }
    void WriteText(const std::filesystem::path& p, const std::string& text) const {
        test::WriteText(p, text);
    }
    // Names in analytics/events.jsonl, in order.
    std::vector<std::string> LoggedEventNames() const;
    // Whether `name` (cut as the service would) is among the names held for the service.
    bool Held(const std::string& name) const;
    // Names sent to the analytics adapter (held or not) are also captured here.
    bool LogHas(const std::string& fragment) const { return log->Contains(fragment); }

    std::unique_ptr<test::ScratchProfile> profile;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::unique_ptr<engine::Log::Capture> log;
    std::vector<std::string> openedUrls;
};

// A catalogue document with the given games (name, package, weight text) and version.
struct Game {
    Game(std::string n, std::string p, std::string w, std::string ic = {}, std::string icUrl = {},
         std::string im = {}, std::string imUrl = {})
        : name(std::move(n)),
          package(std::move(p)),
          weight(std::move(w)),
          icon(std::move(ic)),
          iconUrl(std::move(icUrl)),
          image(std::move(im)),
          imageUrl(std::move(imUrl)) {}
    std::string name, package, weight, icon, iconUrl, image, imageUrl;
};
std::string CatalogueXml(const std::vector<Game>& games, std::optional<std::string> version = {});

}  // namespace kittest
