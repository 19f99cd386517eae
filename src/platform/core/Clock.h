#pragma once
// Local date and time for the calendar features (daily sign-in). Now() reads the system's
// local clock; tests inject a fixed moment with Clock::SetNow and move it with Clock::Advance.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time with the whole-part accessors the game reads (days, then the remaining
// hours, minutes and seconds, as the elapsed time between two moments).
struct TimeSpan {
    std::int64_t totalSecondsValue = 0;

    static TimeSpan FromSeconds(std::int64_t s) { return TimeSpan{s}; }
    static TimeSpan FromDays(std::int64_t d) { return TimeSpan{d * 86400}; }

    // Whole parts; all carry the sign of the span (as with negative elapsed times).
    int Days() const { return static_cast<int>(totalSecondsValue / 86400); }
    int Hours() const { return static_cast<int>(totalSecondsValue / 3600 % 24); }
    int Minutes() const { return static_cast<int>(totalSecondsValue / 60 % 60); }
    int Seconds() const { return static_cast<int>(totalSecondsValue % 60); }
    double TotalDays() const { return static_cast<double>(totalSecondsValue) / 86400.0; }
    double TotalHours() const { return static_cast<double>(totalSecondsValue) / 3600.0; }
    double TotalMinutes() const { return static_cast<double>(totalSecondsValue) / 60.0; }
    double TotalSeconds() const { return static_cast<double>(totalSecondsValue); }
    auto operator<=>(const TimeSpan&) const = default;
};

// A local calendar moment to the second. Fields outside their ranges are normalised by the
// arithmetic (AddDays, AddSeconds) but kept as given by the constructor; use IsValid.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    DateTime() = default;
    DateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}

    static DateTime Now();
    bool IsValid() const;

    // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian, no time zone).
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t seconds);

    DateTime AddDays(int days) const {
        return FromSeconds(ToSeconds() + std::int64_t(days) * 86400);
    }
    DateTime AddSeconds(std::int64_t s) const { return FromSeconds(ToSeconds() + s); }
    DateTime Date() const { return DateTime(year, month, day); }
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday

    TimeSpan operator-(const DateTime& earlier) const {
        return TimeSpan{ToSeconds() - earlier.ToSeconds()};
    }
    bool operator==(const DateTime& o) const { return ToSeconds() == o.ToSeconds(); }
    auto operator<=>(const DateTime& o) const { return ToSeconds() <=> o.ToSeconds(); }

    // "yyyy-MM-dd HH:mm:ss"; Parse accepts exactly that form and checks the ranges.
    std::string ToString() const;
    static std::optional<DateTime> Parse(std::string_view text);

    static int DaysInMonth(int year, int month);
};

namespace Clock {
// Fixes what DateTime::Now() returns (tests); Clear returns to the system clock.
void SetNow(DateTime moment);
void Advance(TimeSpan span);
void ClearNow();
bool overridden();
}  // namespace Clock

}  // namespace engine
