#pragma once
// The kit's configuration values: assets/kit.json, overridden member by member by
// settings.json in the data directory. Ids, links, package identifiers, the backend address
// and the network limits live there, never in code.

#include <string>
#include <string_view>

#include "platform/services/Http.h"
#include "platform/services/Settings.h"

namespace QorinSDK::Config {

inline constexpr const char* kKitSettingsFile = "kit.json";

const engine::Settings& KitSettings();
// Re-reads the files (after the data directory changed) or installs given settings (tests).
void ReloadKitSettings();
void SetKitSettings(engine::Settings settings);

std::string KitString(std::string_view path, std::string_view fallback = {});
bool KitBool(std::string_view path, bool fallback);
// The debug keys that open the self-ad panels (kit.debugKeys): off in a player's game; on with
// the game's --debug option or "kit": {"debugKeys": {"enabled": true}} in the settings.
void DebugKeysEnabled(bool enabled);
bool DebugKeysEnabled();
// Time-outs and the body cap for the kit's web requests ("kit.http.*").
engine::HttpOptions KitHttpOptions();

}  // namespace QorinSDK::Config
