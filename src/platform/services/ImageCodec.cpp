/*
 * Turns PNG or JPEG bytes held in memory into four-channel textures, writes textures back out as
 * PNG, and resamples them. The decode overloads all end in the pointer form of DecodeWithin, which
 * runs its checks from cheapest to dearest: input length, PNG chunk lengths, header dimensions,
 * and only then the full pixel decode. A failed decode returns null and fills the error string if
 * one was given; a failed encode returns an empty vector. Pixels are handled throughout as tightly
 * packed rows of 4 bytes per pixel.
 */
#include "platform/services/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// Private copies of the decoders: static linkage keeps them from clashing with any other use
// of stb in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::ImageCodec {

namespace {
// The PNG decoder grows its buffer to what each chunk's length field claims before it reads
// the chunk, so a few bytes claiming a 1 GB chunk would allocate gigabytes. Every chunk of a
// PNG must fit in the data that is there; other formats pass unchecked.
bool PngChunksFit(const std::uint8_t* data, size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return true;
    size_t at = 8;
    // Each chunk has 12 bytes besides its payload: length, type and checksum. This condition also
    // keeps the subtraction below from wrapping around.
    while (at + 12 <= size) {
        // The length is stored big-endian. In a 33-byte file whose first chunk claims 13 bytes, 33
        // - 8 - 12 = 13 still fits and the walk moves to 33; a claim of 14 is refused.
        const size_t length = (static_cast<size_t>(data[at]) << 24) |
                              (static_cast<size_t>(data[at + 1]) << 16) |
                              (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length > size - at - 12)
            return false;
        // Bytes after the end chunk are not examined, so trailing data does not fail the check.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    // Without an end chunk the data passes only if it stops exactly on a chunk boundary; 1 to 11
    // leftover bytes fail.
    return at == size;
}
}  // namespace

TexturePtr Decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    return Decode(bytes.data(), bytes.size(), error);
}

TexturePtr Decode(const std::uint8_t* data, size_t size, std::string* error) {
    return DecodeWithin(data, size, DecodeLimits{}, error);
}

TexturePtr DecodeWithin(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits,
                        std::string* error) {
    return DecodeWithin(bytes.data(), bytes.size(), limits, error);
}

TexturePtr DecodeWithin(const std::uint8_t* data, size_t size, const DecodeLimits& limits,
                        std::string* error) {
    // stb takes the length as an int, so anything longer must be turned away before the cast
    // below.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        if (error)
            *error = "empty picture data";
        return nullptr;
    }
    if (!PngChunksFit(data, size)) {
        if (error)
            *error = "not a picture: a PNG chunk runs past the end of the data";
        return nullptr;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so the dimensions can be judged before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        if (error)
            *error = std::string("not a picture: ") + stbi_failure_reason();
        return nullptr;
    }
    // A caller can tighten the side limit but cannot raise it above kMaxDimension.
    const int maxSide = std::min(limits.maxSide, kMaxDimension);
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > limits.maxDecodedBytes) {
        if (error)
            *error = "picture too large: " + std::to_string(w) + "x" + std::to_string(h) +
                     " (at most " + std::to_string(maxSide) + " on a side and " +
                     std::to_string(limits.maxDecodedBytes) + " bytes decoded)";
        return nullptr;
    }
    // The final 4 makes stb expand every picture to four channels, while `channels` receives the
    // count in the source.
    unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        if (error)
            *error = std::string("cannot decode picture: ") + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    // The copy length comes from the texture, so its buffer must not exceed the w * h * 4 bytes
    // stb returned.
    std::memcpy(tex->pixels.data(), pixels, tex->pixels.size());
    stbi_image_free(pixels);
    tex->version = 1;
    return tex;
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) {
    std::vector<std::uint8_t> out;
    // The encoder gets a bare pointer and would read past a buffer shorter than the dimensions
    // imply.
    if (texture.empty() || texture.pixels.size() < static_cast<size_t>(texture.width) *
                                                       static_cast<size_t>(texture.height) * 4)
        return out;
    // Appends, so the result is right however many pieces the encoder delivers.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* p = static_cast<std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, texture.width, texture.height, 4, texture.pixels.data(),
                                texture.width * 4))
        out.clear();
    return out;
}

// Blends the four source pixels around each target position, each channel separately. Negative
// target sizes count as zero, and an empty source or target returns before the divisions.
Texture ResizeBilinear(const Texture& src, int width, int height) {
    Texture dst(std::max(width, 0), std::max(height, 0));
    if (src.empty() || dst.empty())
        return dst;
    const float sx = static_cast<float>(src.width) / static_cast<float>(dst.width);
    const float sy = static_cast<float>(src.height) / static_cast<float>(dst.height);
    auto at = [&](int x, int y, int c) {
        return static_cast<float>(src.pixels[(static_cast<size_t>(y) * src.width + x) * 4 + c]);
    };
    for (int y = 0; y < dst.height; ++y) {
        // The half offsets align pixel centres: shrinking 4 rows to 2 gives sy = 2, so row 0
        // samples at 0.5, midway between source rows 0 and 1. When enlarging 2 to 4, row 0 lands
        // at -0.25 and is clamped to 0.
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, src.height - 1.0f);
        const int y0 = static_cast<int>(fy);
        // On the last row both neighbours are the same, which keeps the read inside the source.
        const int y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - y0;
        for (int x = 0; x < dst.width; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, src.width - 1.0f);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, src.width - 1);
            const float tx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
                const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
                const float v = top + (bottom - top) * ty;
                dst.pixels[(static_cast<size_t>(y) * dst.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    dst.name = src.name;
    dst.version = 1;
    return dst;
}

}  // namespace engine::ImageCodec
