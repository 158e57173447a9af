/*
 * Checks the days that become holidays because of their neighbours: substitute holidays after a
 * Sunday holiday and citizens' holidays between two others. A table of single dates covers the
 * rules and the dates they begin, and a sweep up to 2050 checks the Sunday rule in general.
 */
#include "GridFixture.h"

#include "calendar/Colors.h"

#include <gtest/gtest.h>

using namespace tavrene;
using tavrene::test::BuiltMonth;

namespace {
constexpr int kSub = kSubstituteHolidayRow;
constexpr int kCit = kCitizensHolidayRow;
} // namespace

TEST(SubstituteHolidays, MarkedDays) {
    struct Case {
        int year, month, day, row;
        const char* why;
    };
    // A row of -1 means no holiday. On 4 May 1987 both rules could apply, a day after a Sunday
    // holiday and between two named days, and kCit must win.
    const Case cases[] = {
        {1973, 4, 30, kSub, "29 April 1973 is a Sunday holiday after the law of 12 April"},
        {1973, 2, 12, -1, "11 February 1973 is a Sunday holiday before the law"},
        {2013, 11, 4, kSub, "3 November 2013 is a Sunday"},
        {1988, 5, 4, kCit, "between 憲法記念日 and こどもの日"},
        {2006, 5, 4, kCit, "between 憲法記念日 and こどもの日"},
        {1985, 5, 4, -1, "before 27 December 1985"},
        {1986, 5, 4, kCit, "a Sunday between two named days"},
        {1987, 5, 4, kCit, "rule A first, then rule B"},
        {2009, 9, 22, kCit, "between 敬老の日 and 秋分の日"},
        {2008, 5, 6, kSub, "after 3, 4 (Sunday) and 5 May"},
        {2015, 5, 6, kSub, "3 May 2015 is a Sunday"},
        {2008, 5, 5, 10, "こどもの日 stays itself"},
        // The amended law.
        {2019, 4, 30, 37, "国民の休日 by special law"},
        {2019, 5, 1, 38, "即位の日"},
        {2019, 5, 2, kCit, "between 即位の日 and 憲法記念日"},
        {2019, 5, 6, kSub, "こどもの日 2019 is a Sunday"},
        {2020, 2, 24, kSub, "天皇誕生日 2020 is a Sunday"},
        {2021, 8, 9, kSub, "山の日 2021 is a Sunday"},
        {2019, 12, 23, -1, "no 天皇誕生日 in December since 2019"},
    };
    for (const Case& c : cases) {
        const BuiltMonth m(c.year, c.month);
        const DayCell& cell = m.Day(c.day);
        EXPECT_EQ(cell.holidayIndex, c.row)
            << c.year << '-' << c.month << '-' << c.day << ": " << c.why;
        // Unmarked days take their colour from the weekday, so only marked ones are checked for
        // red.
        if (c.row >= 0) {
            EXPECT_EQ(cell.color, kColorRed) << c.why;
        }
    }
}

TEST(SubstituteHolidays, NamedFlagIsNeverAddedByThePass) {
    const BuiltMonth m(1987, 5);
    // A named Monday would have 2 + 8 = 10.
    EXPECT_EQ(m.Day(4).flags, 2); // Monday, marked but not named
    EXPECT_EQ(m.Day(3).flags, 9);
}

// Every named Sunday from 12 April 1973 on makes the next day a holiday.
TEST(SubstituteHolidays, EveryNamedSundayIsFollowedByAHoliday) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    for (int year = 1973; year <= 2050; ++year) {
        PatchEquinoxRows(table, year);
        for (int month = 1; month <= 12; ++month) {
            BuildMonth(grid, table, year, month);
            // The last cell has no neighbour to look at, so the loop stops one short.
            for (int i = 0; i + 1 < kGridCells; ++i) {
                const DayCell& c = grid.cells[i];
                // Flags of 9 are Sunday (1) plus named (8). The next cell is not in use when the
                // Sunday ends the month, and that pair is passed over.
                if (c.inUse && c.flags == 9 && grid.cells[i + 1].inUse &&
                    (year > 1973 || month > 4 || (month == 4 && c.day >= 12))) {
                    EXPECT_GE(grid.cells[i + 1].holidayIndex, 0)
                        << year << '-' << month << '-' << c.day + 1;
                }
            }
        }
    }
}
