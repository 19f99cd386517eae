// Number texts as the screens write them.
#include <gtest/gtest.h>

#include "platform/core/Format.h"

using namespace engine;

namespace {

// Pins the exact text that number formatting yields, from custom patterns through the short
// one-decimal form to the default text. The tables pair a value with its expected string, and a
// mismatch prints the value beside it, so a new case needs only a new row.
TEST(Format, CustomPatterns) {
    struct Case {
        double value;
        // Picks the overload: true narrows the value to float first, false passes the double as it
        // is.
        bool asFloat;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {7.6, true, "00", "08"},
        {3.46, true, "0.0", "3.5"},
        {0, true, "00", "00"},
        {123, true, "00", "123"},
        {0.5, true, "00", "01"},
        {59.5, true, "00", "60"},
        {2.45, true, "0.0", "2.5"},
        {2.45, false, "0.0", "2.5"},
        {0.25, false, "0.0", "0.3"},
        {9.96, true, "0.0", "10.0"},
        {-0.04, true, "0.0", "0.0"},
        {-3.46, true, "0.0", "-3.5"},
        {12.04, true, "0.#", "12"},
        {12.36, true, "0.#", "12.4"},
        {0.004, false, "0.##", "0"},
        {1234567, false, "#,##0", "1,234,567"},
        {12.5, true, "0.0s", "12.5s"},
        {0.75, false, "#.00", ".75"},
        {99999.99, false, "0.0", "100000.0"},
        {1e-9, false, "0.000", "0.000"},
    };
    // Halves round away from zero: 0.25 gives 0.3 and 0.5 under "00" gives 01. A negative that
    // rounds to zero loses its sign, so -0.04 gives 0.0.
    for (const auto& c : cases) {
        std::string got = c.asFloat ? Format::Custom(static_cast<float>(c.value), c.pattern)
                                    : Format::Custom(c.value, c.pattern);
        EXPECT_EQ(got, c.expected) << c.value << " with \"" << c.pattern << "\"";
    }
    EXPECT_EQ(Format::Custom(5, "00"), "05");
    // The sign does not count towards the two digits.
    EXPECT_EQ(Format::Custom(-7, "00"), "-07");
}

TEST(Format, OneDecimalShortestForm) {
    struct Case {
        float value;
        const char* expected;
    } cases[] = {{12.04f, "12"}, {12.36f, "12.4"}, {0.0f, "0"},
                 {0.05f, "0.1"}, {99.96f, "100"},  {3.0f, "3"}};
    // A zero decimal goes together with its point, also after rounding up: 99.96 becomes 100, not
    // 100.0.
    for (const auto& c : cases)
        EXPECT_EQ(Format::OneDecimal(c.value), c.expected) << c.value;
}

TEST(Format, DefaultFloatTextIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* expected;
    } cases[] = {{0.1f, "0.1"},       {60.0f, "60"},
                 {1.5f, "1.5"},       {-2.5f, "-2.5"},
                 {0.0f, "0"},         {1234567.0f, "1234567"},
                 {1e7f, "1E+07"},     {0.0001f, "0.0001"},
                 {0.00001f, "1E-05"}, {3.14159274f, "3.1415927"},
                 {100.25f, "100.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(Format::Float(c.value), c.expected) << c.value;
    EXPECT_EQ(Format::Double(0.1), "0.1");
    // Doubles stay plain for longer than floats may, but 1e15 is already in exponent form.
    EXPECT_EQ(Format::Double(1e15), "1E+15");
    EXPECT_EQ(Format::Int(-42), "-42");
    EXPECT_EQ(Format::Int(0), "0");
}

}  // namespace
