/*
 * Loads the first channel of a 16-bit WAV file into floats and measures stretches of it. ReadWave
 * walks the file's chunks, taking the format from one and the samples from another; the measuring
 * functions turn times in seconds into sample indices with the rate it stored.
 */
#include "WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace desktoptest {
namespace {

// Little-endian. The top byte is widened to unsigned first, as shifting it as an int could reach
// the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool ReadWave(const std::string& path, Wave& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as empty and fails here too.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int bits = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = &b[pos];
        std::uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= b.size()) {
            out.channels = U16(&b[body + 2]);
            out.sampleRate = static_cast<int>(U32(&b[body + 4]));
            bits = U16(&b[body + 14]);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the samples, since the frame size depends on it.
            if (bits != 16 || out.channels <= 0)
                return false;
            // A file cut short keeps what it has (the size field may still say 0).
            size_t end = size && body + size <= b.size() ? body + size : b.size();
            // A stereo frame is 4 bytes; the loop takes its first 2 and drops a partial frame at
            // the end.
            size_t frame = static_cast<size_t>(out.channels) * 2;
            for (size_t p = body; p + frame <= end; p += frame)
                out.left.push_back(static_cast<std::int16_t>(U16(&b[p])) / 32768.0f);
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        pos = body + size + (size & 1);
    }
    return false;
}

// The stretch is cut to the recording, and an empty one gives 0.
double Rms(const Wave& w, double from, double to) {
    size_t a = static_cast<size_t>(std::max(0.0, from) * w.sampleRate);
    size_t z = std::min(w.left.size(), static_cast<size_t>(to * w.sampleRate));
    if (z <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < z; ++i)
        sum += double(w.left[i]) * w.left[i];
    return std::sqrt(sum / double(z - a));
}

// Each upward crossing counts as one cycle: 176 crossings in 0.4 s give 440 Hz. One crossing more
// or less over that stretch shifts the result by 2.5 Hz.
double Frequency(const Wave& w, double from, double to) {
    size_t a = static_cast<size_t>(std::max(0.0, from) * w.sampleRate);
    size_t z = std::min(w.left.size(), static_cast<size_t>(to * w.sampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < z; ++i)
        if (w.left[i - 1] < 0 && w.left[i] >= 0)
            ++crossings;
    return z > a ? crossings / (double(z - a) / w.sampleRate) : 0;
}

// Compares magnitudes, so a negative swing counts as sound as well. The time is measured from the
// start of the recording.
double FirstSound(const Wave& w, double level) {
    for (size_t i = 0; i < w.left.size(); ++i)
        if (std::fabs(w.left[i]) > level)
            return double(i) / w.sampleRate;
    return -1;
}

}  // namespace desktoptest
