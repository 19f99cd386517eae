// Number texts the HUD writes every physics step ("00" speed, one-decimal streak).
#include <benchmark/benchmark.h>

#include "platform/core/Format.h"

namespace {

// Times three number formatters on a value that changes every iteration, with DoNotOptimize
// keeping the unused text from being discarded.
void BM_SpeedTwoDigits(benchmark::State& state) {
    float speed = 0;
    for (auto _ : state) {
        // Falls back to 0 once past 300, so the text never needs more than three integer digits.
        speed = speed > 300 ? 0 : speed + 0.37f;
        benchmark::DoNotOptimize(engine::Format::Custom(speed, "00"));
    }
}
BENCHMARK(BM_SpeedTwoDigits);

void BM_OneDecimal(benchmark::State& state) {
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        benchmark::DoNotOptimize(engine::Format::OneDecimal(t));
    }
}
BENCHMARK(BM_OneDecimal);

void BM_DefaultFloat(benchmark::State& state) {
    float v = 0;
    for (auto _ : state) {
        v += 0.1f;
        benchmark::DoNotOptimize(engine::Format::Float(v));
    }
}
BENCHMARK(BM_DefaultFloat);

}  // namespace

BENCHMARK_MAIN();
