// Catalogue documents (shipped, stored and remote copies are all outside input): the game
// reader and the version reader must only ever succeed or report a catalogue error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/selfads/SelfAdsCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace QorinSDK::SelfAds;
    try {
        float total = 0;
        ParseCatalogueGames(text, [&](SelfAdPtr ad) {
            total += ad->Weight();
            (void)SelfAd::IsPlainPictureFileName(ad->Icon());
        });
        (void)total;
    } catch (const CatalogueError&) {
    }
    try {
        (void)ParseCatalogueVersion(text);
    } catch (const CatalogueError&) {
    }
    return 0;
}
