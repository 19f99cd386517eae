// The HUD's number read-outs write exactly what the general formatter writes for their
// patterns, near the halves where the two roundings meet too.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Format.h"
#include "screens/ReadOutText.h"

namespace {

// Values over the read-outs' ranges and past them, with the floats on both sides of every
// half (and whole) of `unit` up to `top`.
std::vector<float> Probes(float unit, float top) {
    std::vector<float> out = {0.0f,
                              -0.0f,
                              1e-30f,
                              -3.2f,
                              -0.4f,
                              9999.49f,
                              9999.5f,
                              10000.0f,
                              123456.7f,
                              1e12f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    const double eighth = static_cast<double>(unit) / 8.0;
    for (int k = 0; k * eighth < static_cast<double>(top); ++k) {
        const float v = static_cast<float>(k * eighth);
        out.push_back(v);
        for (float edge : {std::nextafter(v, -1.0f), std::nextafter(v, top)}) {
            out.push_back(edge);
            out.push_back(std::nextafter(edge, -1.0f));
            out.push_back(std::nextafter(edge, top));
        }
    }
    return out;
}

TEST(ReadOutText, TheSpeedIsWrittenAsTheFormatterWritesTwoDigits) {
    for (float kmh : Probes(1.0f, 1200.0f))
        ASSERT_EQ(readout::WholeKmh(kmh), engine::Format::Custom(kmh, "00")) << kmh;
}

TEST(ReadOutText, TheStreakIsWrittenAsTheFormatterWritesOneDecimal) {
    for (float seconds : Probes(0.1f, 1200.0f))
        ASSERT_EQ(readout::TenthsOfSeconds(seconds), engine::Format::OneDecimal(seconds))
            << seconds;
    // The streak grows by whole steps of game time: every sum of 0.02 s along a long run.
    float sum = 0;
    double exact = 0;
    for (int step = 0; step < 200000; ++step) {
        exact += 0.02;
        sum = static_cast<float>(exact);
        ASSERT_EQ(readout::TenthsOfSeconds(sum), engine::Format::OneDecimal(sum)) << sum;
    }
}

}  // namespace
