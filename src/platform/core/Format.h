#pragma once
// Number-to-text conversions matching the texts the game shows: custom digit patterns ("00",
// "0.0", "0.#"), the shortest round-trip form for floats and plain decimal integers.
//
// Custom patterns round half away from zero on the decimal digits of the value, where a float
// is first taken to 7 significant digits and a double to 15 (so 2.45f with "0.0" is "2.5",
// although the nearest float is a hair above 2.45 and 0.15 would otherwise be a hair below).

#include <string>
#include <string_view>

namespace engine::Format {

// Pattern characters: '0' a digit always written, '#' a digit written only when significant,
// '.' the decimal point, ',' between integer digit placeholders for thousands grouping; any
// other character is copied. "00" of 7.6 is "08"; "0.0" of 3.46 is "3.5"; "0.#" of 12.04 is
// "12". A negative value that rounds to zero is written without a sign.
std::string Custom(double value, std::string_view pattern);
std::string Custom(float value, std::string_view pattern);
std::string Custom(int value, std::string_view pattern);

// Rounded to one decimal, written in the shortest form: 12.36 gives "12.4", 12.04 gives "12".
std::string OneDecimal(float value);

// Shortest text that reads back as the same float: 0.1f gives "0.1", 60 gives "60", 1.5 gives
// "1.5"; scientific form ("1E+07", "1E-05") from 10^7 up and below 10^-4, as the game's
// original platform writes them.
std::string Float(float value);
std::string Double(double value);

// Decimal integer.
std::string Int(long long value);

}  // namespace engine::Format
