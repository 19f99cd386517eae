/*
 * Holds the settings for the process, loading them at the first read unless some were installed
 * before. Reloading and installing both replace the settings object and drop the cached debug-key
 * answer, which is then read again on demand.
 */
#include "kit/config/KitSettings.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"

namespace QorinSDK::Config {

namespace {
std::unique_ptr<engine::Settings>& Current() {
    static std::unique_ptr<engine::Settings> s;
    return s;
}
// kit.debugKeys.enabled of the settings installed last, read once per install: the race asks
// every frame.
std::optional<bool>& DebugKeysSetting() {
    static std::optional<bool> enabled;
    return enabled;
}
}  // namespace

void ReloadKitSettings() {
    // Without this the debug-key answer of the former settings would outlive them.
    DebugKeysSetting().reset();
    Current() = std::make_unique<engine::Settings>(engine::Settings::Load(
        {std::filesystem::path(engine::Resources::assetsDir()) / kKitSettingsFile,
         engine::DataDir::Path() / engine::Settings::kUserFile}));
}

void SetKitSettings(engine::Settings settings) {
    DebugKeysSetting().reset();
    Current() = std::make_unique<engine::Settings>(std::move(settings));
}

// The reference ends with the next reload or install, which destroys the object behind it; fetch
// it anew instead of storing it.
const engine::Settings& KitSettings() {
    if (!Current())
        ReloadKitSettings();
    return *Current();
}

std::string KitString(std::string_view path, std::string_view fallback) {
    return KitSettings().GetString(path, fallback);
}

bool KitBool(std::string_view path, bool fallback) {
    return KitSettings().GetBool(path, fallback);
}

namespace {
bool g_debugKeys = false;
}
void DebugKeysEnabled(bool enabled) {
    g_debugKeys = enabled;
}
bool DebugKeysEnabled() {
    // The switch can only add to the settings: after DebugKeysEnabled(false), a true setting still
    // turns the keys on.
    if (g_debugKeys)
        return true;
    std::optional<bool>& setting = DebugKeysSetting();
    if (!setting)
        setting = KitBool("kit.debugKeys.enabled", false);
    return *setting;
}

engine::HttpOptions KitHttpOptions() {
    engine::HttpOptions o;
    const auto& s = KitSettings();
    o.connectTimeoutMs =
        std::clamp(s.GetInt("kit.http.connectTimeoutMs", o.connectTimeoutMs), 1, 600000);
    o.totalTimeoutMs =
        std::clamp(s.GetInt("kit.http.totalTimeoutMs", o.totalTimeoutMs), 1, 3600000);
    // Clamped as a double before the cast, because converting a negative or too large double to
    // size_t is undefined. A setting of -1 gives 0, and 1e12 gives 536870912.
    const double cap = s.GetNumber("kit.http.maxBodyBytes", static_cast<double>(o.maxBodyBytes));
    o.maxBodyBytes = static_cast<size_t>(std::clamp(cap, 0.0, 512.0 * 1024 * 1024));
    return o;
}

}  // namespace QorinSDK::Config
