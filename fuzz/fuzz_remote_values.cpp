// Remote-configuration bodies are outside input: any bytes give a set of string values or a
// failed fetch; the values that matter (the catalogue, addresses, log text) are then read as
// the kit reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "kit/selfads/SelfAdsCatalogue.h"
#include "platform/core/Log.h"
#include "platform/services/Backend.h"
#include "platform/services/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::printToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    if (!engine::backend::ParseRemoteValues(text, values) && !values.empty())
        std::abort();
    for (const auto& [key, value] : values) {
        const std::string shown = engine::Log::Escape(value);
        for (unsigned char c : shown)
            if (c < 0x20 || c == 0x7f)
                std::abort();
        // An accepted address never carries a control character or credentials.
        if (engine::Http::IsWebAddress(value) && shown != value)
            std::abort();
    }
    if (auto it = values.find("SelfGamesConfig"); it != values.end()) {
        using namespace QorinSDK::SelfAds;
        try {
            ParseCatalogueGames(it->second, [](SelfAdPtr ad) {
                (void)engine::Http::IsWebAddress(ad->IconURL());
                (void)SelfAd::IsPlainPictureFileName(ad->Icon());
            });
        } catch (const CatalogueError&) {
        }
    }
    return 0;
}
