/*
 * Reads two switches from JSON text, giving no result for unusable text so that callers can tell
 * failure from both switches off.
 */
#include "kit/config/AppConfig.h"

#include "platform/services/JsonValue.h"

namespace QorinSDK::Config {

std::optional<AppConfig> AppConfig::FromJson(std::string_view text) {
    auto doc = engine::JsonValue::Parse(text);
    if (!doc || !doc->isObject())
        return std::nullopt;
    AppConfig c;
    c.IsTestAd = (*doc)["IsTestAd"].asBool(false);
    c.LogEnable = (*doc)["LogEnable"].asBool(false);
    return c;
}

}  // namespace QorinSDK::Config
