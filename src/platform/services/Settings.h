#pragma once
// Configuration values the game and the kit leave open (product name, package identifier,
// addresses, ids). A Settings object is a JSON object merged from a shipped file under assets/
// and an optional per-user file in the data directory: user values replace shipped ones, and
// nested objects merge member by member. Values are read by dotted path ("ads.fill").
// A file that is missing is skipped; a file that is not a JSON object is logged and ignored,
// so the shipped values (or the caller's defaults) stand.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
  public:
    Settings();
    // Merges the files in order; later files override earlier ones.
    static Settings Load(const std::vector<std::filesystem::path>& files);
    // Same from texts (`origin` names each text in log lines).
    static Settings FromTexts(const std::vector<std::pair<std::string, std::string>>& texts);

    bool Has(std::string_view path) const;
    // A value of another type than asked reads as the default.
    std::string GetString(std::string_view path, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view path, int defaultValue = 0) const;
    double GetNumber(std::string_view path, double defaultValue = 0.0) const;
    bool GetBool(std::string_view path, bool defaultValue = false) const;
    // Any member (objects and arrays too) as JSON text, for readers that parse it themselves.
    std::optional<std::string> GetJson(std::string_view path) const;
    // A copy with the top-level `member` replaced by the JSON `text`, or removed without one.
    // Text that is not JSON leaves the member as it was.
    Settings With(std::string_view member, const std::optional<std::string>& text) const;

    // Rewrites one top-level member of the settings file `file` (the JSON `text`, or removed
    // without one) and keeps every other member as it stands. The new file is written beside
    // the old one and renamed over it, so a crash leaves one or the other whole. A file that
    // exists but is not a JSON object is left alone: false with a reason in `error`.
    static bool WriteMember(const std::filesystem::path& file, std::string_view member,
                            const std::optional<std::string>& text, std::string& error);

    // The game's settings: assets/game.json, then settings.json in the data directory.
    static constexpr const char* kShippedFile = "game.json";
    static constexpr const char* kUserFile = "settings.json";
    static const Settings& Game();
    static void LoadGame(const std::filesystem::path& assetsDir,
                         const std::filesystem::path& dataDir);
    // Tests replace the game's settings directly.
    static void SetGame(Settings settings);

    struct Impl;

  private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace engine
