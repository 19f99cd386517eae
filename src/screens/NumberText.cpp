/*
 * Turns numbers into short display strings. The one-decimal forms first become a whole count of
 * tenths, which is then split into digits, so rounding happens once and a carry works by itself:
 * 9.96 becomes 100 tenths and prints as 10 or 10.0.
 */
#include "screens/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace screens {
namespace {
// Tenths rounded half away from zero; the small bias absorbs float noise such as 3.45f being
// stored as 3.4499998.
long long Tenths(float v) {
    const double x = static_cast<double>(v) * 10.0;
    return std::llround(x + (x >= 0 ? 1e-6 : -1e-6));
}
std::string FromTenths(long long t, bool keepZero) {
    char buf[40];
    const long long whole = t / 10;
    const long long frac = t < 0 ? -(t % 10) : t % 10;
    // For -5 tenths whole is 0 and has lost its sign, so the minus is written by hand to give
    // -0.5.
    if (frac == 0 && !keepZero)
        std::snprintf(buf, sizeof buf, "%lld", whole);
    else if (t < 0 && whole == 0)
        std::snprintf(buf, sizeof buf, "-0.%lld", frac);
    else
        std::snprintf(buf, sizeof buf, "%lld.%lld", whole, frac);
    return buf;
}
}  // namespace

std::string Format00(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(std::llround(v)));
    return buf;
}

std::string FormatOneDecimal(float v) {
    return FromTenths(Tenths(v), false);
}

std::string Format0_0(float v) {
    return FromTenths(Tenths(v), true);
}

std::string FormatFloat(float v) {
    char buf[48];
    // to_chars takes the shorter of fixed and scientific notation, which would turn 100000 into
    // 1e+05, so whole values below 1e15 are printed in full.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
    return buf;
}

std::string FormatInt(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}
}  // namespace screens
