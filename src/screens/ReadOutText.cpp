#include "screens/ReadOutText.h"

#include <cmath>

#include "platform/core/Format.h"

namespace readout {
namespace {

// Format::Custom first rounds to 7 significant digits, then half away from zero to the
// pattern's last place. Below 10,000 units of that place the first rounding moves a value by
// at most 0.0005 of the place, so it can change the result only for a fraction this near a
// half.
constexpr double kNearHalf = 0.01;
constexpr double kLargest = 10000.0;

// The value rounded to whole units, when that is certainly what Format::Custom writes.
bool Rounded(double units, long long& out) {
    if (!(units >= 0.0 && units < kLargest))
        return false;
    const double whole = std::floor(units);
    if (std::fabs(units - whole - 0.5) <= kNearHalf)
        return false;
    out = static_cast<long long>(units - whole > 0.5 ? whole + 1.0 : whole);
    return true;
}

}  // namespace

std::string WholeKmh(float kmh) {
    long long n;
    if (!Rounded(static_cast<double>(kmh), n))
        return engine::Format::Custom(kmh, "00");
    std::string text = std::to_string(n);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

std::string TenthsOfSeconds(float seconds) {
    long long tenths;
    // A float times ten is exact in a double.
    if (!Rounded(static_cast<double>(seconds) * 10.0, tenths))
        return engine::Format::OneDecimal(seconds);
    std::string text = std::to_string(tenths / 10);
    if (const long long digit = tenths % 10; digit != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + digit));
    }
    return text;
}

}  // namespace readout
