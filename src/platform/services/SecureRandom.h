#pragma once
// Bytes from the operating system's cryptographically strong random source.

#include <cstddef>
#include <cstdint>

namespace engine::SecureRandom {
// Fills `out` completely; falls back to std::random_device if the system call is unavailable.
void Fill(std::uint8_t* out, std::size_t size);
}  // namespace engine::SecureRandom
