#pragma once
// Game randomness: one seedable Mersenne Twister for the main thread (traffic picks, weighted
// cross-promotion picks). Tests seed it with InitState for repeatable runs. SecureRandom is
// the operating system's strong source, for identifiers and seeds.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::Random {

// Reseeds the generator; until the first call it is seeded from SecureRandom.
void InitState(std::uint32_t seed);
// An integer in [min, max); min when max <= min.
int Range(int min, int max);
// A float in [min, max], both ends included.
float Range(float min, float max);
// A float in [0, 1], both ends included.
float value();

}  // namespace engine::Random

namespace engine::SecureRandom {

// Fills `size` bytes from the kernel's random source (getrandom, else /dev/urandom).
// Returns false only if neither is available.
bool Fill(void* data, std::size_t size);
std::uint32_t NextU32();
std::uint64_t NextU64();
// `bytes` random bytes as lower-case hex.
std::string Hex(std::size_t bytes);

}  // namespace engine::SecureRandom
