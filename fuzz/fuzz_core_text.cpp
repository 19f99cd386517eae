// Text the core reads from outside: stored date-times and resource paths. Parsing must never
// crash, and whatever parses must be a valid moment that prints back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto moment = engine::DateTime::Parse(text)) {
        if (!moment->IsValid() || moment->ToString() != text)
            std::abort();
        if (engine::DateTime::FromSeconds(moment->ToSeconds()) != *moment)
            std::abort();
    }
    if (engine::Resources::IsSafeRelativePath(text)) {
        // A path accepted as safe never starts at the root or climbs a level.
        if (text.empty() || text.front() == '/')
            std::abort();
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('/', start);
            if (end == std::string_view::npos)
                end = text.size();
            if (text.substr(start, end - start) == "..")
                std::abort();
            start = end + 1;
        }
    }
    return 0;
}
