/*
 * Builds months and checks the grid against values that are computed a second way or written out
 * by hand. ExpectValidGrid derives the header numbers and the cells from the date functions, and
 * the first test runs it over 972 months with one reused grid. The other tests pin known months,
 * the ends of the year range, holiday colours and flags, and the clearing of old cells. Where a
 * test calls BuildMonth itself, it first patches the equinox rows of its table for that year.
 */
#include "GridFixture.h"

#include "calendar/Colors.h"
#include "calendar/DayNumber.h"

#include <gtest/gtest.h>

using namespace tavrene;
using tavrene::test::BuiltMonth;

namespace {

// The index fields rest at -1 because 0 is a real entry, such as 甲子 for the sexagenary index; the
// other fields rest at 0.
bool IsOutside(const DayCell& c) {
    return c.day == 0 && c.color == 0 && c.holidayIndex == -1 && c.sexagenaryIndex == -1 &&
           c.flags == 0 && c.inUse == 0 && c.lunarMonth == 0 && c.lunarDay == 0 &&
           c.rokuyoIndex == -1 && c.solarTermIndex == -1;
}

// Checks every invariant of a built grid against the calendar.
void ExpectValidGrid(const MonthGrid& g, int year, int month) {
    // A failed ASSERT leaves only this helper, so a bad month is reported once and the calling
    // loop goes on to the next month.
    SCOPED_TRACE(::testing::Message() << year << '-' << month);
    ASSERT_EQ(g.firstWeekday, WeekdayNumber(year, month, 1));
    ASSERT_EQ(g.daysInMonth, DaysInMonth(year, month));
    // Adding 6 before the division rounds up to whole weeks: 31 days from a Saturday give (6 + 31
    // + 6) / 7 = 6 rows, 28 days from a Sunday (0 + 28 + 6) / 7 = 4.
    ASSERT_EQ(g.rowCount, (g.firstWeekday - 1 + g.daysInMonth + 6) / 7);
    ASSERT_EQ(g.firstDaySexagenaryIndex, (DayNumber(year, month, 1) + 8) % 60);
    ASSERT_EQ(g.yearSexagenaryIndex, (year - 4) % 60);
    // January 1970 gives 12 * 1 + 1 = 13, and December 2050 gives 984 % 60 = 24.
    ASSERT_EQ(g.monthSexagenaryIndex, (12 * (year - 1969) + month) % 60);
    const int first = g.firstWeekday - 1;
    for (int i = 0; i < kGridCells; ++i) {
        const DayCell& c = g.cells[i];
        // With first = 6, cells 0 to 5 give days -5 to 0 and count as outside, and cell 6 gives
        // day 1.
        const int day = i - first + 1;
        if (day < 1 || day > g.daysInMonth) {
            ASSERT_TRUE(IsOutside(c)) << "cell " << i;
            continue;
        }
        const int column = i % 7;
        ASSERT_EQ(c.inUse, 1);
        ASSERT_EQ(c.day, day);
        // The low three bits hold the weekday, from 1 for Sunday to 7 for Saturday.
        ASSERT_EQ(c.flags & 7, column + 1);
        ASSERT_EQ(c.sexagenaryIndex, (g.firstDaySexagenaryIndex + day - 1) % 60);
        ASSERT_EQ(c.rokuyoIndex, (c.lunarMonth + c.lunarDay) % 6);
        ASSERT_TRUE(c.lunarMonth >= 1 && c.lunarMonth <= 12 && c.lunarDay >= 1 && c.lunarDay <= 30);
        ASSERT_GE(c.holidayIndex, -1);
        ASSERT_LT(c.holidayIndex, kHolidayRowCount);
        // Substitute and citizens' holidays carry a holiday index but must not carry the named
        // flag.
        const bool named = (c.flags & kNamedHolidayFlag) != 0;
        ASSERT_EQ(named, c.holidayIndex >= 0 && c.holidayIndex != kSubstituteHolidayRow &&
                             c.holidayIndex != kCitizensHolidayRow);
        // Red is tested before blue, so a holiday on a Saturday must be red.
        if (column == 0 || c.holidayIndex >= 0) {
            ASSERT_EQ(c.color, kColorRed) << "day " << day;
        } else {
            ASSERT_EQ(c.color, column == 6 ? kColorBlue : kColorBlack) << "day " << day;
        }
    }
}

} // namespace

TEST(MonthGrid, InvariantsHoldForEveryMonthOf1970To2050) {
    // A copy, because the equinox rows are rewritten at the start of each year of the loop.
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    int fourRowMonths = 0;
    for (int year = 1970; year <= 2050; ++year) {
        PatchEquinoxRows(table, year);
        for (int month = 1; month <= 12; ++month) {
            BuildMonth(grid, table, year, month); // reused grid: no trace of the month before
            ExpectValidGrid(grid, year, month);
            fourRowMonths += grid.rowCount == 4;
        }
    }
    EXPECT_EQ(fourRowMonths, 9); // February of 1970, 1981, 1987, 1998, 2009, 2015, 2026, 2037, 2043
}

TEST(MonthGrid, EmptyBeforeTheFirstBuild) {
    const MonthGrid grid;
    for (const DayCell& c : grid.cells) {
        EXPECT_TRUE(IsOutside(c));
    }
    EXPECT_EQ(grid.rowCount, 0);
    EXPECT_TRUE(grid.eraText.empty());
}

TEST(MonthGrid, MonthShapes) {
    struct Case {
        // firstWeekday counts from 1 and firstCell from 0, so in each row firstCell is
        // firstWeekday - 1.
        int year, month, firstWeekday, days, firstCell, rows;
    };
    const Case cases[] = {
        {2015, 2, 1, 28, 0, 4},  // starts on a Sunday, 28 days
        {2011, 10, 7, 31, 6, 6}, // starts on a Saturday
        {2010, 1, 6, 31, 5, 6},  // 31 days from a Friday
        {2012, 2, 4, 29, 3, 5},  // leap year
        {2013, 3, 6, 31, 5, 6},
    };
    for (const Case& c : cases) {
        const BuiltMonth m(c.year, c.month);
        EXPECT_EQ(m.grid.firstWeekday, c.firstWeekday);
        EXPECT_EQ(m.grid.daysInMonth, c.days);
        EXPECT_EQ(m.grid.rowCount, c.rows);
        EXPECT_EQ(m.grid.cells[c.firstCell].day, 1);
        EXPECT_EQ(m.grid.cells[c.firstCell + c.days - 1].day, c.days);
    }
}

TEST(MonthGrid, SexagenaryIndicesAtTheEdgesOfTheRange) {
    const BuiltMonth jan1970(1970, 1);
    EXPECT_EQ(jan1970.grid.firstWeekday, 5);
    EXPECT_EQ(jan1970.grid.yearSexagenaryIndex, 46);
    EXPECT_EQ(jan1970.grid.monthSexagenaryIndex, 13);
    EXPECT_EQ(jan1970.grid.firstDaySexagenaryIndex, 17);
    EXPECT_EQ(jan1970.grid.rowCount, 5);

    const BuiltMonth dec2050(2050, 12);
    EXPECT_EQ(dec2050.grid.firstWeekday, 5);
    EXPECT_EQ(dec2050.grid.yearSexagenaryIndex, 6);
    EXPECT_EQ(dec2050.grid.monthSexagenaryIndex, 24);
    EXPECT_EQ(dec2050.grid.firstDaySexagenaryIndex, 51);
    // Day 1 has index 51, so day 9 has 51 + 8 = 59 and day 10 has 60 % 60 = 0.
    EXPECT_EQ(dec2050.Day(9).sexagenaryIndex, 59); // the cycle wraps inside the month
    EXPECT_EQ(dec2050.Day(10).sexagenaryIndex, 0);

    const BuiltMonth feb1984(1984, 2);
    EXPECT_EQ(feb1984.grid.yearSexagenaryIndex, 0);
    EXPECT_EQ(feb1984.grid.monthSexagenaryIndex, 2);
    EXPECT_EQ(BuiltMonth(2000, 1).Day(1).sexagenaryIndex, 54);
    EXPECT_EQ(BuiltMonth(2013, 5).grid.eraText, u"平成25年");
}

TEST(MonthGrid, HolidayColoursAndFlags) {
    const BuiltMonth nov2012(2012, 11);
    const DayCell& bunka = nov2012.Day(3); // a Saturday holiday
    EXPECT_EQ(bunka.color, kColorRed);
    EXPECT_EQ(bunka.holidayIndex, 18);
    // 7 for Saturday plus 8 for the named flag.
    EXPECT_EQ(bunka.flags, 15);
    EXPECT_EQ(nov2012.Day(10).color, kColorBlue); // ordinary Saturday
    EXPECT_EQ(nov2012.Day(4).color, kColorRed);   // ordinary Sunday
    EXPECT_EQ(nov2012.Day(4).flags, 1);

    const BuiltMonth nov2013(2013, 11);
    const DayCell& sundayHoliday = nov2013.Day(3);
    EXPECT_EQ(sundayHoliday.flags, 9);
}

TEST(MonthGrid, RebuildFromSixRowsToFourLeavesNoTrace) {
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, 2015);
    MonthGrid grid;
    BuildMonth(grid, table, 2015, 8); // 1 August 2015 is a Saturday: six rows
    ASSERT_EQ(grid.rowCount, 6);
    BuildMonth(grid, table, 2015, 2);
    EXPECT_EQ(grid.rowCount, 4);
    // February 2015 fills cells 0 to 27, while August 2015 had filled cells 6 to 36, so leftovers
    // would show from cell 28 on.
    for (int i = 28; i < kGridCells; ++i) {
        EXPECT_TRUE(IsOutside(grid.cells[i])) << i;
    }
}
