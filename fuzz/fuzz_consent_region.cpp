// The consent-region answer is read from whatever the consent host sends: any text gives an
// answer, never a crash, and an answer of "not in the region" always names the member.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kit/consent/ConsentRegion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!QorinSDK::Consent::IsRequestInEeaOrUnknown(text) &&
        text.find(QorinSDK::Consent::kEeaMember) == std::string_view::npos)
        std::abort();
    return 0;
}
