/*
 * Checks the holiday table by its fixed row numbers, by the computed equinox days and by the row
 * found for given dates. PatchEquinoxRows writes one year's equinox days into a copy of the table,
 * so it has to run again when the year changes and before the look-up; BuiltMonth patches and then
 * builds in that order. FindHoliday takes the year, month, day, week of the month and weekday from
 * 0 for Sunday, and gives a row or -1.
 */
#include "GridFixture.h"

#include "calendar/HolidayTable.h"

#include <gtest/gtest.h>

using namespace tavrene;
using tavrene::test::BuiltMonth;

// Rows are known by position, so inserting or moving one shifts these numbers and those in the
// tests below.
TEST(HolidayTable, RowsTheSubstitutePassAddressesByNumber) {
    EXPECT_EQ(kDefaultHolidayTable[kSubstituteHolidayRow].name, u"振替休日");
    EXPECT_EQ(kDefaultHolidayTable[kCitizensHolidayRow].name, u"国民の休日");
    EXPECT_EQ(kDefaultHolidayTable[4].name, u"春分の日");
    EXPECT_EQ(kDefaultHolidayTable[15].name, u"秋分の日");
}

TEST(HolidayTable, EquinoxDays) {
    struct Case {
        int year, vernal, autumnal;
    };
    // Published dates of the National Astronomical Observatory of Japan for past years.
    const Case cases[] = {
        {1970, 21, 23}, {1971, 21, 24}, {1979, 21, 24}, {1980, 20, 23},
        {2012, 20, 22}, {2013, 20, 23}, {2019, 21, 23}, {2023, 21, 23},
        {2024, 20, 22}, {2026, 20, 23}, {2050, 20, 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VernalEquinoxDay(c.year), c.vernal) << c.year;
        EXPECT_EQ(AutumnalEquinoxDay(c.year), c.autumnal) << c.year;
    }
    // The listed cases cover some years only, so each year gets a range check; 24 September is
    // needed for 1971 and 1979.
    for (int year = 1970; year <= 2050; ++year) {
        EXPECT_GE(VernalEquinoxDay(year), 20);
        EXPECT_LE(VernalEquinoxDay(year), 21);
        EXPECT_GE(AutumnalEquinoxDay(year), 22);
        EXPECT_LE(AutumnalEquinoxDay(year), 24);
    }
}

TEST(HolidayTable, PatchingChangesOnlyTheCopyAndOnlyTheEquinoxRows) {
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, 2012);
    EXPECT_EQ(FindHoliday(table, 2012, 9, 22, 4, 6), 15);
    PatchEquinoxRows(table, 2013);
    // The second patch replaces the first: 22 September, the equinox of 2012, must no longer
    // match.
    EXPECT_EQ(FindHoliday(table, 2013, 9, 22, 4, 0), -1);
    EXPECT_EQ(FindHoliday(table, 2013, 9, 23, 4, 1), 15);
    EXPECT_EQ(std::string_view(kDefaultHolidayTable[15].dayCode.data()), "20");
    for (int row = 0; row < kHolidayRowCount; ++row) {
        if (row != 4 && row != 15) {
            EXPECT_EQ(table[row].dayCode, kDefaultHolidayTable[row].dayCode) << row;
        }
    }
}

TEST(HolidayTable, WeekdayLettersOfDayCodes) {
    HolidayTable table = kDefaultHolidayTable;
    table[0] = {2000, -1, 1, {'a', '3'}, u"x"}; // third Saturday
    // The week number counts weekdays within the month: Saturdays fall on 1, 8 and 15 January
    // 2000, so the 15th is the third.
    EXPECT_EQ(FindHoliday(table, 2000, 1, 15, 3, 6), 0);
    table[0].dayCode = {'s', '1'};
    EXPECT_EQ(FindHoliday(table, 2000, 1, 2, 1, 0), 0);
    table[0].dayCode = {'?', '2'}; // an unknown letter means Monday
    // Row 2 of the default table names this same day, yet row 0 is the expected answer.
    EXPECT_EQ(FindHoliday(table, 2000, 1, 10, 2, 1), 0);
}

// Rows named by date, for the law up to 2018 and as amended since.
TEST(HolidayTable, NamedDays) {
    // A row of -1 means no holiday. One holiday can take several rows as its date rule changes: 20
    // July 2002 is row 11, 21 July 2003 row 12.
    struct Case {
        int year, month, day, row;
    };
    const Case cases[] = {
        {2013, 3, 20, 4},
        {2013, 9, 23, 15},
        {2012, 9, 22, 15},
        {1971, 9, 24, 15},
        {1970, 3, 21, 4},
        {1979, 3, 21, 4},
        {2050, 3, 20, 4},
        {2050, 9, 23, 15},
        {1999, 1, 15, 1},
        {2000, 1, 10, 2},
        {2000, 1, 15, -1},
        {1995, 7, 20, -1},
        {2002, 7, 20, 11},
        {2003, 7, 21, 12},
        {2002, 9, 15, 13},
        {2004, 9, 15, -1},
        {2004, 9, 20, 14},
        {2013, 9, 16, 14},
        {1988, 4, 29, 5},
        {1989, 4, 29, 6},
        {2006, 4, 29, 6},
        {2007, 4, 29, 7},
        {2007, 5, 4, 9},
        {1988, 12, 23, -1},
        {1989, 12, 23, 20},
        {2018, 12, 23, 20},
        {1970, 2, 11, 3},
        {2012, 11, 3, 18},
        // Amended law since 2016 and the one-off days.
        {2019, 12, 23, -1},
        {2020, 2, 23, 33},
        {2026, 2, 23, 33},
        {2016, 8, 11, 23},
        {2020, 8, 10, 24},
        {2021, 8, 8, 25},
        {2026, 8, 11, 26},
        {2020, 7, 23, 27},
        {2021, 7, 22, 28},
        {2026, 7, 20, 29},
        {2020, 7, 24, 30},
        {2021, 7, 23, 31},
        {2026, 10, 12, 32},
        {2019, 10, 14, 17},
        {2020, 7, 20, -1},
        {2020, 10, 12, -1},
        {2021, 7, 19, -1},
        {2021, 10, 11, -1},
        {2020, 8, 11, -1},
        {1989, 2, 24, 34},
        {1990, 11, 12, 35},
        {1993, 6, 9, 36},
        {2019, 4, 30, 37},
        {2019, 5, 1, 38},
        {2019, 10, 22, 39},
        {2019, 7, 15, 12},
    };
    for (const Case& c : cases) {
        // Each case builds its own month, so the equinox rows are patched for that case's year.
        EXPECT_EQ(BuiltMonth(c.year, c.month).Holiday(c.day), c.row)
            << c.year << '-' << c.month << '-' << c.day;
    }
}
