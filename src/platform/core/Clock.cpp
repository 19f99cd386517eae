/*
 * Converts between calendar fields and a count of seconds since the start of year 1, and supplies
 * the current moment. Arithmetic and weekdays go through that count, which is what normalises
 * out-of-range fields. The current moment comes from a mutex-guarded override when one is set,
 * otherwise from the system's local time. An override stands still until it is set, advanced or
 * cleared.
 */
#include "platform/core/Clock.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

// Days from 0001-01-01 to y-m-d (proleptic Gregorian), after H. Hinnant's civil algorithms.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March here, so January and February belong to the previous one and a
    // leap day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March is month 0, and the 153/5 slope reproduces the 31- and 30-day pattern: April 1 gives
    // (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01 below
}

// Works out to 0, because DaysFromCivil already subtracts the 306 days from 0000-03-01 to
// 0001-01-01.
const std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);

// Inverse of DaysFromCivil. Day 0 becomes 306, which gives year-of-era 0, March-based month 10 and
// day 1, hence January 1; the final step moves January and February on to year 1.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

// Rounds down where `/` rounds toward zero: -1 by 86400 gives -1, so the remaining seconds stay
// within 0..86399.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

struct Override {
    std::mutex mutex;
    std::optional<DateTime> now;
};
Override& override_() {
    static Override o;
    return o;
}

}  // namespace

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

int DateTime::DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 guards the table index for a bad month.
    if (m < 1 || m > 12)
        return 0;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

std::int64_t DateTime::ToSeconds() const {
    // Month overflow folds into the year so that arithmetic on raw fields stays sane.
    std::int64_t y = year + FloorDiv(month - 1, 12);
    // Month 14 of 2023 becomes February 2024, and month 0 becomes December of the year before.
    int m = static_cast<int>((month - 1) - FloorDiv(month - 1, 12) * 12) + 1;
    // The day is an offset from the first of the month, so January 32 lands on February 1.
    std::int64_t days = DaysFromCivil(y, m, 1) - kEpochDays + (day - 1);
    return days * 86400 + std::int64_t(hour) * 3600 + std::int64_t(minute) * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    std::int64_t days = FloorDiv(seconds, 86400);
    std::int64_t rest = seconds - days * 86400;
    std::int64_t y;
    int m, d;
    CivilFromDays(days + kEpochDays, y, m, d);
    return DateTime(static_cast<int>(y), m, d, static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    std::int64_t days = FloorDiv(ToSeconds(), 86400);
    // Adding 1 makes day 0 a Monday; the second `% 7` keeps days before the epoch in 0..6.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

DateTime DateTime::Now() {
    {
        Override& o = override_();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.now)
            return *o.now;
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec);
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // The length test must come first, as it makes the fixed indexes valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto field = [&](std::size_t pos, std::size_t len, int& out) {
        auto part = text.substr(pos, len);
        for (char c : part)
            if (c < '0' || c > '9')
                return false;  // from_chars would take a sign
        auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        return r.ec == std::errc() && r.ptr == part.data() + part.size();
    };
    DateTime dt;
    if (!field(0, 4, dt.year) || !field(5, 2, dt.month) || !field(8, 2, dt.day) ||
        !field(11, 2, dt.hour) || !field(14, 2, dt.minute) || !field(17, 2, dt.second))
        return std::nullopt;
    // Catches well-formed but impossible dates such as 2023-02-29.
    if (!dt.IsValid())
        return std::nullopt;
    return dt;
}

namespace Clock {

void SetNow(DateTime moment) {
    Override& o = override_();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.now = moment;
}

void Advance(TimeSpan span) {
    // Must run before the lock is taken: Now() locks the same non-recursive mutex.
    DateTime base = DateTime::Now();  // the override when set, else the system clock
    Override& o = override_();
    std::lock_guard<std::mutex> lock(o.mutex);
    // The override is read again under the lock, since another thread may have changed it after
    // `base` was taken.
    o.now = (o.now ? *o.now : base).AddSeconds(span.totalSecondsValue);
}

void ClearNow() {
    Override& o = override_();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.now.reset();
}

bool overridden() {
    Override& o = override_();
    std::lock_guard<std::mutex> lock(o.mutex);
    return o.now.has_value();
}

}  // namespace Clock
}  // namespace engine
