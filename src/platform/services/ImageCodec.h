#pragma once
// PNG/JPEG decoding into engine textures, PNG encoding, and bilinear resizing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace engine::ImageCodec {

// Pictures larger than this on either side are refused before any pixel is decoded.
constexpr int kMaxDimension = 8192;

// Decodes PNG or JPEG bytes into an RGBA texture; null (and `error` set) when the bytes are
// not a picture the decoder understands.
TexturePtr Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
TexturePtr Decode(const std::uint8_t* data, size_t size, std::string* error = nullptr);
// Encodes an RGBA texture as PNG; empty on failure.
std::vector<std::uint8_t> EncodePng(const Texture& texture);
// A new texture of the given size sampled bilinearly (pixel centres aligned) from `source`.
Texture ResizeBilinear(const Texture& source, int width, int height);

}  // namespace engine::ImageCodec
