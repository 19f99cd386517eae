// The partner feed's response (the JSON envelope) and its feed document (XML inside it) are
// remote bytes: reading them must never crash, whatever arrives. The first byte picks whether
// the rest is an envelope (whose text "data" is then read as the feed) or a feed document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "partnerfeed/AdsIds.h"
#include "partnerfeed/AdsWL.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::enabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    AdsWL::ResetForTests();
    AdsIds::chartboostAppSign.clear();  // a signature is this input's own
    AdsWL feed;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string document = text;
    if (data[0] & 1) {
        const RMD r = feed.getRMD(text);
        if (r.rc != 0 || !r.data.isString())
            return 0;
        document = r.data.asString();
    }
    if (feed.ParseWeaponsXml(document)) {
        bool ok = false;
        const std::string cached = AdsWL::CacheText(document, &ok);
        if (ok && !AdsIds::chartboostAppSign.empty() &&
            cached.find(AdsIds::chartboostAppSign) != std::string::npos)
            __builtin_trap();  // the cached copy must never carry the signature
        for (const GameWL& g : AdsWL::gameWLManager.gameWLS)
            (void)g.package.size();
    }
    return 0;
}
