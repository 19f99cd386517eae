// Settings files are outside input: any bytes as the user's settings.json must load (or be
// ignored with a log line) and answer every lookup without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::printToStderr(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto settings = engine::Settings::FromTexts(
        {{"shipped", R"({"productName": "Redline Highway", "ads": {"fill": 1}})"}, {"user", text}});
    for (const char* path : {"productName", "ads.fill", "ads", "a.b.c", ""}) {
        (void)settings.GetString(path);
        (void)settings.GetInt(path);
        (void)settings.GetNumber(path);
        (void)settings.GetBool(path);
        (void)settings.GetJson(path);
    }
    return 0;
}
