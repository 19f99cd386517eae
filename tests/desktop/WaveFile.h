#pragma once
// Reads the PCM WAV files OpenAL's wave writer produces (16-bit integer samples) and measures
// what a test needs: loudness and pitch over a stretch of time.

#include <string>
#include <vector>

namespace desktoptest {

struct Wave {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> left;  // the first channel, -1..1
    double seconds() const { return sampleRate > 0 ? double(left.size()) / sampleRate : 0; }
};

// False when the file is missing or not 16-bit PCM.
bool ReadWave(const std::string& path, Wave& out);
// Root mean square of the first channel between two times.
double Rms(const Wave& w, double from, double to);
// Frequency from the rate of upward zero crossings between two times.
double Frequency(const Wave& w, double from, double to);
// The first time at which the signal's level rises above `level` (or -1).
double FirstSound(const Wave& w, double level = 0.02);

}  // namespace desktoptest
