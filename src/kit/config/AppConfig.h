#pragma once
// The shipped "appConfig.json": test or production ad units, and the logger switch.

#include <optional>
#include <string>
#include <string_view>

namespace QorinSDK::Config {

struct AppConfig {
    bool IsTestAd = false;
    bool LogEnable = false;

    // A JSON object; members matched by exact name, a missing or non-boolean member counts as
    // false. Anything that is not an object gives no configuration.
    static std::optional<AppConfig> FromJson(std::string_view text);
};

}  // namespace QorinSDK::Config
