// Pictures come from outside (downloaded ad art, cached files): any bytes decode to a picture
// within the limits asked for, or to none, never a crash or an oversized allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/services/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageCodec::DecodeLimits limits{64, 64u * 64u * 4u};
    std::string error;
    auto picture = engine::ImageCodec::DecodeWithin(data, size, limits, &error);
    if (picture) {
        if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxSide ||
            picture->height > limits.maxSide ||
            picture->pixels.size() != static_cast<std::size_t>(picture->width) *
                                          static_cast<std::size_t>(picture->height) * 4)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
