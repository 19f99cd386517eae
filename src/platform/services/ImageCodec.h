#pragma once
// PNG/JPEG decoding into engine textures, PNG encoding, and bilinear resizing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace engine::ImageCodec {

// Pictures larger than this on either side are refused before any pixel is decoded.
constexpr int kMaxDimension = 8192;

// Bounds on what a decode may produce, checked from the picture's header before any pixel is
// decoded.
struct DecodeLimits {
    int maxSide = kMaxDimension;
    std::size_t maxDecodedBytes = static_cast<std::size_t>(kMaxDimension) * kMaxDimension * 4;
};
// Pictures that come from outside for an ad: 2048 pixels on a side and 8 MB of RGBA at most.
inline constexpr DecodeLimits kAdPictureLimits{2048, 8u * 1024u * 1024u};

// Decodes PNG or JPEG bytes into an RGBA texture; null (and `error` set) when the bytes are
// not a picture the decoder understands or it is larger than `limits` allow.
TexturePtr Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
TexturePtr Decode(const std::uint8_t* data, size_t size, std::string* error = nullptr);
TexturePtr DecodeWithin(const std::uint8_t* data, size_t size, const DecodeLimits& limits,
                        std::string* error = nullptr);
TexturePtr DecodeWithin(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits,
                        std::string* error = nullptr);
// Encodes an RGBA texture as PNG; empty on failure.
std::vector<std::uint8_t> EncodePng(const Texture& texture);
// A new texture of the given size sampled bilinearly (pixel centres aligned) from `source`.
Texture ResizeBilinear(const Texture& source, int width, int height);

}  // namespace engine::ImageCodec
