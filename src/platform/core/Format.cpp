/*
 * Converts numbers to text by two routes. The Custom functions turn a value into decimal digits
 * with ToDigits, and ApplyPattern has RoundDigits round that digit string before laying it out, so
 * rounding follows the decimal digits rather than the binary value. Float and Double go through
 * Shortest, which takes the fewest digits that read back as the same value and places the point or
 * exponent itself. NaN and infinities are answered before either route handles digits.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::Format {

namespace {

// Decimal digits of |value| as d1 d2 ... dn with the point after `pointPos` digits
// (pointPos may be <= 0 or > n). Zero gives digits "" and pointPos 0.
struct Digits {
    // Holds no trailing zeros: 120.5 is "1205" with pointPos 3, and 0.05 is "5" with pointPos -1.
    std::string digits;
    int pointPos = 0;
    // Taken from the sign bit, so it is set for negative zero too; ApplyPattern decides whether a
    // minus is written.
    bool negative = false;
};

// Expects a finite value, as the digits are read from scientific notation; the callers filter out
// NaN and infinity.
Digits ToDigits(double value, int significant) {
    Digits d;
    d.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0.0)
        return d;
    // to_chars is given one byte less than the buffer because it writes no terminator, and atoi
    // below needs one.
    char buf[64];
    // d.ddddde[+-]xx, correctly rounded to `significant` digits (to_chars is much cheaper
    // than printf, and the HUD formats every step).
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific,
                           significant - 1);
    *r.ptr = '\0';
    const char* e = std::find(buf, r.ptr, 'e');
    int exponent = std::atoi(e + 1);
    for (const char* c = buf; c < e; ++c)
        if (*c >= '0' && *c <= '9')
            d.digits.push_back(*c);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Scientific form has one digit before the point, hence the extra 1: 12.5 is 1.25e+01, which
    // gives "125" and pointPos 2.
    d.pointPos = exponent + 1;
    if (d.digits.empty())
        d.pointPos = 0;
    return d;
}

// Rounds to `decimals` places, half away from zero; returns integer and fraction digit strings.
void RoundDigits(const Digits& in, int decimals, std::string& intPart, std::string& fracPart) {
    // Position-indexed digit access: digit k (0-based from the first significant digit) has
    // place value 10^(pointPos-1-k).
    int keep = in.pointPos + decimals;  // number of significant digits kept
    // For 2.45 with one decimal, the digits "245" and pointPos 1 give keep = 2, so kept is "24"
    // and the next digit, 5, rounds it up to "25".
    std::string kept;
    if (keep > 0)
        kept = in.digits.substr(
            0, static_cast<std::size_t>(std::min<int>(keep, int(in.digits.size()))));
    // Restores zeros that ToDigits stripped: 12 with two decimals keeps four digits and becomes
    // "1200".
    while (static_cast<int>(kept.size()) < keep)
        kept.push_back('0');
    // One digit is enough to decide, since 5 or more rounds the magnitude up and the sign is
    // handled elsewhere. keep = 0 is a valid case: 0.6 with no decimals keeps nothing, yet its
    // first digit rounds it to 1.
    bool roundUp = keep >= 0 && keep < static_cast<int>(in.digits.size()) &&
                   in.digits[static_cast<std::size_t>(keep)] >= '5';
    int pointPos = in.pointPos;
    if (keep < 0)
        kept.clear();  // the value is below half of the last written place
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry runs through trailing nines. 9.96 with one decimal keeps "99", which turns
        // into "00", gains a leading 1 and moves the point, giving "10" and "0". An empty kept
        // takes the same path and becomes "1".
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            kept[static_cast<std::size_t>(i)] += 1;
        } else {
            kept.insert(kept.begin(), '1');
            pointPos += 1;
        }
    }
    // kept now holds the digits from place 10^(pointPos-1) down to 10^-decimals.
    intPart.clear();
    fracPart.clear();
    int intCount = pointPos;
    if (intCount > 0) {
        intPart =
            kept.substr(0, static_cast<std::size_t>(std::min<int>(intCount, int(kept.size()))));
        while (static_cast<int>(intPart.size()) < intCount)
            intPart.push_back('0');
        if (static_cast<int>(kept.size()) > intCount)
            fracPart = kept.substr(static_cast<std::size_t>(intCount));
    } else {
        // Puts back the zeros between the point and the first digit: 0.05 with two decimals
        // becomes "0" + "5".
        fracPart = std::string(static_cast<std::size_t>(-intCount), '0') + kept;
    }
    while (static_cast<int>(fracPart.size()) < decimals)
        fracPart.push_back('0');
    // Needed when the value lies far below the last place: 0.0001 with one decimal yields "000"
    // above, cut here to "0".
    if (static_cast<int>(fracPart.size()) > decimals)
        fracPart.resize(static_cast<std::size_t>(decimals));
    // Strip leading zeros of the integer part.
    std::size_t nz = intPart.find_first_not_of('0');
    // An integer part of zero comes back empty, leaving it to the pattern whether a 0 is written:
    // 0.5 is "0.5" with "0.#" but ".5" with "#.#".
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

std::string ApplyPattern(const Digits& digits, std::string_view pattern) {
    // Split the pattern at the first '.'.
    auto dot = pattern.find('.');
    std::string_view intPat = pattern.substr(0, dot);
    std::string_view fracPat =
        dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);

    int minInt = 0;
    bool grouping = false;
    bool seenDigit = false;
    for (std::size_t i = 0; i < intPat.size(); ++i) {
        char c = intPat[i];
        if (c == '0')
            ++minInt;
        if (c == '0' || c == '#')
            seenDigit = true;
        // A comma asks for grouping only with a digit placeholder on both sides, as in "#,##0".
        if (c == ',' && seenDigit && intPat.find_first_of("0#", i + 1) != std::string_view::npos)
            grouping = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPat) {
        if (c == '0') {
            ++maxFrac;
            // Every fraction place up to the last '0' is mandatory, so "0.#0" writes two decimals
            // even though the first is a '#'.
            minFrac = maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        }
    }

    std::string intDigits, fracDigits;
    RoundDigits(digits, maxFrac, intDigits, fracDigits);
    // Rounding filled all maxFrac places; zeros beyond the mandatory ones are dropped again. 12.04
    // with "0.#" has the fraction "0", which goes, and the point goes with it.
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();
    while (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(intDigits.begin(), '0');
    // Grouping follows the zero padding, so padded digits are grouped too. A comma is written when
    // the count of digits still to come is a multiple of three: 1234567 gives "1,234,567".
    if (grouping) {
        std::string grouped;
        int n = static_cast<int>(intDigits.size());
        for (int i = 0; i < n; ++i) {
            grouped.push_back(intDigits[static_cast<std::size_t>(i)]);
            int left = n - 1 - i;
            if (left > 0 && left % 3 == 0)
                grouped.push_back(',');
        }
        intDigits = grouped;
    }
    // Judged on the rounded digits, so -0.04 with "0.0" is written "0.0" without a minus. The
    // comma is in the set because padded zeros may have been grouped.
    bool isZero = intDigits.find_first_not_of("0,") == std::string::npos &&
                  fracDigits.find_first_not_of('0') == std::string::npos;

    // Literal characters of the integer pattern before the first placeholder and after the
    // last one, and literals of the fraction pattern after its placeholders.
    std::size_t firstPh = intPat.find_first_of("0#");
    std::size_t lastPh = intPat.find_last_of("0#");
    std::string prefix, suffix;
    for (std::size_t i = 0; i < intPat.size(); ++i) {
        char c = intPat[i];
        if (c == '0' || c == '#' || c == ',')
            continue;
        if (firstPh == std::string_view::npos || i < firstPh)
            prefix.push_back(c);
        else if (i > lastPh)
            suffix.push_back(c);
    }
    std::string fracSuffix;
    for (char c : fracPat)
        if (c != '0' && c != '#')
            fracSuffix.push_back(c);

    std::string out;
    // The sign goes ahead of the literal prefix: -5 with "$0" is "-$5".
    if (digits.negative && !isZero)
        out.push_back('-');
    out += prefix;
    out += intDigits;
    if (!fracDigits.empty()) {
        out.push_back('.');
        out += fracDigits;
    }
    out += suffix;
    out += fracSuffix;
    return out;
}

std::string Shortest(double value, bool isFloat) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::to_chars_result r;
    // The cast back to float matters: to_chars then looks for the shortest text that identifies
    // the float, giving 0.1 for 0.1f, where the widened double would need many more digits.
    if (isFloat)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value),
                          std::chars_format::scientific);
    else
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    auto e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digits.push_back(s[i]);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    // The sign has already been added, so negative zero comes out as "-0", unlike in the Custom
    // functions.
    if (digits == "0")
        return out + "0";
    // The limit is compared with the decimal exponent: as a float, 9999999 has exponent 6 and is
    // written in full, while 10000000 has 7 and becomes "1E+07". Doubles switch at 10^15.
    const int limit = isFloat ? 7 : 15;
    if (exponent >= limit || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    // The exponent counts the zeros after the point: 0.00012 has exponent -4, so three zeros
    // precede "12".
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // 1500 has the digits "15" and intLen 4, so two zeros are appended; 12.5 has "125" and intLen
    // 2, so the point falls inside the digits.
    std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intLen)
        return out + digits + std::string(intLen - digits.size(), '0');
    return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

}  // namespace

std::string Custom(double value, std::string_view pattern) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return ApplyPattern(ToDigits(value, 15), pattern);
}

std::string Custom(float value, std::string_view pattern) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Seven digits hide the float's binary error: 0.35f is stored slightly below 0.35, but is
    // taken as "35" and gives "0.4" with "0.0". Fifteen digits would expose the error and give
    // "0.3".
    return ApplyPattern(ToDigits(static_cast<double>(value), 7), pattern);
}

std::string Custom(int value, std::string_view pattern) {
    // Fifteen digits hold any 32-bit int exactly, so no digit is lost on the way through double.
    return ApplyPattern(ToDigits(static_cast<double>(value), 15), pattern);
}

std::string OneDecimal(float value) {
    return Custom(value, "0.#");
}

std::string Float(float value) {
    return Shortest(static_cast<double>(value), true);
}

std::string Double(double value) {
    return Shortest(value, false);
}

std::string Int(long long value) {
    return std::to_string(value);
}

}  // namespace engine::Format
