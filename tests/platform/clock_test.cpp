// Local date-time arithmetic and the injectable clock.
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

using namespace engine;

namespace {

TEST(DateTime, ElapsedPartsAsTheDailyRewardReadsThem) {
    // The parts are cut towards zero and each keeps the sign of the span. From 2 May 10:00 back to
    // 1 May 9:30 is minus 24 h 30 min, which reads as -1 day, 0 hours, -30 minutes.
    struct Case {
        DateTime from, to;
        int days, hours, minutes, seconds;
    } cases[] = {
        {{2024, 3, 1, 23, 0, 0}, {2024, 3, 2, 22, 59, 59}, 0, 23, 59, 59},
        {{2024, 3, 1, 23, 0, 0}, {2024, 3, 2, 23, 0, 0}, 1, 0, 0, 0},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 1}, 2, 0, 0, 1},  // leap year
        {{2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 0, 0, 0}, 0, 0, 0, 1},
        {{2024, 5, 2, 10, 0, 0}, {2024, 5, 1, 9, 30, 0}, -1, 0, -30, 0},  // clock set back
    };
    for (const auto& c : cases) {
        TimeSpan span = c.to - c.from;
        EXPECT_EQ(span.Days(), c.days) << c.from.ToString() << " -> " << c.to.ToString();
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.seconds);
    }
    // The total covers the whole span, unlike Seconds(), which is the part left after minutes and
    // would be 0 here.
    EXPECT_DOUBLE_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalSeconds(), 86400.0);
}

TEST(DateTime, AddDaysCrossesMonthsAndYears) {
    EXPECT_EQ(DateTime(2024, 2, 28, 8).AddDays(1), DateTime(2024, 2, 29, 8));
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
    EXPECT_EQ(DateTime(2024, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2025, 1, 1));
    EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1), DateTime(2024, 2, 29));
    // 31 January plus 29 days is 29 February in a leap year, so the thirtieth day is 1 March.
    DateTime d = DateTime(2024, 1, 31).AddDays(30);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    // Days of the week count from Sunday as 0.
    EXPECT_EQ(DateTime(2024, 6, 9).DayOfWeek(), 0);  // a Sunday
}

TEST(DateTime, TextRoundTripAndRejectsNonsense) {
    DateTime d(2025, 7, 4, 9, 5, 3);
    EXPECT_EQ(d.ToString(), "2025-07-04 09:05:03");
    EXPECT_EQ(DateTime::Parse(d.ToString()), d);
    // Covers a day the month lacks, hour 24, a wrong separator, and letters. The signed fields
    // have the right width, so a reader that lets a number carry a sign would wrongly take them.
    for (const char* bad : {"", "2025-02-30 00:00:00", "2025-07-04 24:00:00", "2025-07-04T09:05:03",
                            "abcd-07-04 09:05:03", "2025-07-04 -0:05:03", "+025-07-04 09:05:03"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(Clock, OverrideFixesAndAdvancesNow) {
    // The override is shared by all users of the clock, so it has to be cleared again before the
    // test ends.
    Clock::SetNow(DateTime(2024, 1, 1, 12));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 1, 1, 12));
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 1, 2, 12));
    Clock::ClearNow();
    EXPECT_FALSE(Clock::overridden());
    // Back on the system clock, whose exact value is unknown; a lower bound and validity are what
    // can be checked.
    EXPECT_GE(DateTime::Now().year, 2024);
    EXPECT_TRUE(DateTime::Now().IsValid());
}

}  // namespace
