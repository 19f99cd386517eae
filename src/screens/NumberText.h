#pragma once
// Number texts of the race screens, written into a caller's buffer so the per-step read-outs
// never allocate. Halves round away from zero, as the screens' patterns do.

#include <cstddef>
#include <string>

namespace screens {
// Pattern "00": rounded to a whole number, at least two digits (7.6 -> "08", 123.4 -> "123").
std::string Format00(float v);
// Rounded to one decimal, shortest form (12.36 -> "12.4", 12.04 -> "12").
std::string FormatOneDecimal(float v);
// Pattern "0.0": one decimal always shown (3.46 -> "3.5", 2.04 -> "2.0").
std::string Format0_0(float v);
// Default float text: integral values without a decimal point, others in shortest form.
std::string FormatFloat(float v);
std::string FormatInt(long long v);
}  // namespace screens
