// The shipped "appConfig.json" is read as outside input: any text gives a configuration or
// none, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/config/AppConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = QorinSDK::Config::AppConfig::FromJson(text);
    if (config && config->IsTestAd && config->LogEnable)
        return 0;
    return 0;
}
