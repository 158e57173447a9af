/*
 * Checks day serials, weekdays and month lengths against a plain running count and a few fixed
 * dates. The first test takes a serial and a weekday at 1 January 1970 and moves both on by one
 * for each day DaysInMonth allows, so a wrong month length shows up as a serial mismatch on the
 * next month's first day.
 */
#include "calendar/DayNumber.h"

#include <gtest/gtest.h>

using namespace tavrene;

// Walks every day of 1970..2050 and checks the invariants against a plain day-by-day count.
TEST(DayNumber, ConsecutiveDaysAndWeekdaysOverTheWholeRange) {
    int expected = DayNumber(1970, 1, 1);
    int weekday = WeekdayNumber(1970, 1, 1);
    EXPECT_EQ(expected, 25569);
    EXPECT_EQ(weekday, 5); // a Thursday
    for (int year = 1970; year <= 2050; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int length = DaysInMonth(year, month);
            ASSERT_GE(length, 28);
            ASSERT_LE(length, 31);
            for (int day = 1; day <= length; ++day) {
                ASSERT_EQ(DayNumber(year, month, day), expected)
                    << year << '-' << month << '-' << day;
                ASSERT_EQ(WeekdayNumber(year, month, day), weekday);
                ++expected;
                // Weekdays run from 1, Sunday, to 7, Saturday: 7 % 7 + 1 wraps to 1.
                weekday = weekday % 7 + 1;
            }
        }
    }
    EXPECT_EQ(DayNumber(2050, 12, 31) - DayNumber(1970, 1, 1), 29584);
}

TEST(DayNumber, KnownSerialsAndMonthLengths) {
    EXPECT_EQ(DayNumber(1899, 12, 30), 0);
    EXPECT_EQ(DayNumber(2014, 1, 1), 41640);
    EXPECT_EQ(DayNumber(2000, 1, 1), 36526);
    EXPECT_EQ(DaysInMonth(2012, 2), 29);
    EXPECT_EQ(DaysInMonth(2000, 2), 29); // divisible by 400
    EXPECT_EQ(DaysInMonth(2014, 2), 28);
    EXPECT_EQ(DaysInMonth(2014, 4), 30);
    EXPECT_EQ(DaysInMonth(2014, 12), 31);
}
