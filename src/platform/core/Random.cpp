/*
 * Draws game numbers from one seedable generator and secure bytes from the kernel. All game draws
 * advance the same sequence, so an extra draw anywhere shifts the later results. The generator has
 * no lock.
 */
#include "platform/core/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "platform/core/Log.h"

namespace engine::Random {

namespace {
std::mt19937& generator() {
    // Seeded once, on first use. If InitState is that first use, it replaces this seed at once.
    static std::mt19937 gen(SecureRandom::NextU32());
    return gen;
}
}  // namespace

void InitState(std::uint32_t seed) {
    generator().seed(seed);
}

int Range(int min, int max) {
    if (max <= min)
        return min;
    // Multiply-shift maps 32 random bits onto the span without a division per call.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // For Range(10, 20) the span is 10: a draw of 0x80000000 picks 5 and returns 15, and the
    // largest draw picks 9, so max is not reached.
    std::uint64_t pick = (static_cast<std::uint64_t>(generator()()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float value() {
    // The divisor is the generator's largest output, 2^32 - 1, so the result can be exactly 1.
    return static_cast<float>(static_cast<double>(generator()()) / 4294967295.0);
}

float Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine::Random

namespace engine::SecureRandom {

bool Fill(void* data, std::size_t size) {
    auto* out = static_cast<unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // The call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // resumes at done.
        ssize_t n = getrandom(out + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (done == size)
        return true;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        // Only the bytes still missing are read; those from getrandom stay.
        done += std::fread(out + done, 1, size - done, f);
        std::fclose(f);
    }
    if (done == size)
        return true;
    Log::Error("SecureRandom: no kernel random source available");
    return false;
}

std::uint32_t NextU32() {
    std::uint32_t v = 0;
    if (!Fill(&v, sizeof v))
        v = static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());  // last resort
    return v;
}

std::uint64_t NextU64() {
    std::uint64_t v = 0;
    if (!Fill(&v, sizeof v))
        v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return v;
}

std::string Hex(std::size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::string raw(bytes, '\0');
    Fill(raw.data(), raw.size());
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char c : raw) {
        // High half first: 0xAF gives "af".
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace engine::SecureRandom
