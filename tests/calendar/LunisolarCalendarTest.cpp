// The 旧暦, 六曜 and 二十四節気 against published Japanese calendars (国立天文台 暦要項, the
// Japanese calendar associations' tables).

#include "calendar/LunisolarCalendar.h"
#include "calendar/DayNumber.h"
#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tavrene;

namespace {

struct Date {
    int year;
    int month;
    int day;
};

int Day(const Date& d) {
    return DayNumber(d.year, d.month, d.day);
}

std::string Describe(const LunarDate& d) {
    return (d.leap ? "閏" : "") + std::to_string(d.month) + "/" + std::to_string(d.day);
}

} // namespace

// Japan's leap months 1970..2050; every other year has none. 2012 閏3 and 2033 閏11 are where
// Japan differs from the Chinese calendar (閏4; 閏11 or 閏7 by other reckonings).
TEST(LunisolarCalendar, LeapMonthsOfTheRange) {
    const std::map<int, int> expected = {
        {1971, 5}, {1974, 4}, {1976, 8}, {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6}, {1990, 5},
        {1993, 3}, {1995, 8}, {1998, 5}, {2001, 4}, {2004, 2}, {2006, 7},  {2009, 5}, {2012, 3},
        {2014, 9}, {2017, 5}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},  {2031, 3}, {2033, 11},
        {2036, 6}, {2039, 5}, {2042, 2}, {2044, 7}, {2047, 5}, {2050, 3},
    };
    std::map<int, int> found;
    for (int day = DayNumber(1970, 1, 1); day <= DayNumber(2050, 12, 31); ++day) {
        const LunarDate date = LunarDateOf(day);
        if (date.leap && date.day == 1) {
            const int year = static_cast<int>(std::chrono::year_month_day{
                std::chrono::sys_days{std::chrono::days{
                    day - 25569}}}.year());
            EXPECT_EQ(found.count(year), 0u) << year;
            found[year] = date.month;
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(LunisolarCalendar, LunarNewYear) {
    // 旧暦1月1日. 2027: the new moon is at 00:56 JST on the 7th (the Chinese calendar, at UTC+8,
    // starts the year on the 6th).
    const Date newYears[] = {
        {1970, 2, 6},  {1971, 1, 27}, {1985, 2, 20}, {1996, 2, 19}, {2000, 2, 5},  {2001, 1, 24},
        {2004, 1, 22}, {2012, 1, 23}, {2014, 1, 31}, {2017, 1, 28}, {2019, 2, 5},  {2020, 1, 25},
        {2021, 2, 12}, {2022, 2, 1},  {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17},
        {2027, 2, 7},  {2028, 1, 27}, {2030, 2, 3},  {2034, 2, 19}, {2050, 1, 23},
    };
    for (const Date& d : newYears) {
        SCOPED_TRACE(::testing::Message() << d.year << '-' << d.month << '-' << d.day);
        const LunarDate date = LunarDateOf(Day(d));
        EXPECT_EQ(Describe(date), "1/1");
        EXPECT_EQ(Describe(LunarDateOf(Day(d) - 1)).substr(0, 3), "12/");
    }
}

TEST(LunisolarCalendar, PublishedDaysAndTheirRokuyo) {
    struct Case {
        Date date;
        int month;
        bool leap;
        int day;
        std::u16string_view rokuyo;
    };
    const Case cases[] = {
        {{2012, 4, 21}, 3, true, 1, u"先負"},   // 閏3月, China's 閏4 starts a month later
        {{2012, 5, 21}, 4, false, 1, u"仏滅"},  // the new moon of the annular eclipse
        {{2033, 12, 22}, 11, true, 1, u"大安"}, // 閏11月
        {{2033, 12, 21}, 11, false, 30, u"仏滅"}, {{2034, 1, 20}, 12, false, 1, u"赤口"},
        {{2024, 1, 1}, 11, false, 20, u"赤口"},   {{2025, 1, 1}, 12, false, 2, u"先勝"},
        {{2025, 7, 25}, 6, true, 1, u"赤口"},     {{2026, 2, 17}, 1, false, 1, u"先勝"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.year << '-' << c.date.month << '-' << c.date.day);
        const LunarDate date = LunarDateOf(Day(c.date));
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.leap, c.leap);
        EXPECT_EQ(date.day, c.day);
        EXPECT_TRUE(RokuyoNames[static_cast<std::size_t>(RokuyoIndex(date))] == c.rokuyo);
    }
}

// Months are 29 or 30 days, the principal terms fall in the months the rules name, and each
// lunar date's successor is the next day or the first of the next month. The one exception is
// 2033, where no numbering meets every rule: the reckoning the calendar associations recommend
// (閏11月) puts 秋分, 23 September, on 9月1日.
TEST(LunisolarCalendar, InvariantsAcrossTheRange) {
    LunarDate previous = LunarDateOf(DayNumber(1969, 12, 31));
    for (int day = DayNumber(1970, 1, 1); day <= DayNumber(2050, 12, 31); ++day) {
        const LunarDate date = LunarDateOf(day);
        ASSERT_GE(date.month, 1) << day;
        if (date.day != 1) {
            ASSERT_EQ(date.day, previous.day + 1) << day;
            ASSERT_EQ(date.month, previous.month) << day;
        } else {
            ASSERT_TRUE(previous.day == 29 || previous.day == 30) << day;
            ASSERT_TRUE(date.leap ? date.month == previous.month
                                  : date.month == previous.month % 12 + 1)
                << day;
        }
        const int term = SolarTermOn(day);
        if (day == DayNumber(2033, 9, 23)) {
            ASSERT_EQ(term, 12);
            ASSERT_EQ(Describe(date), "9/1");
        } else if (term % 6 == 0) { // 春分, 夏至, 秋分, 冬至
            ASSERT_FALSE(date.leap) << day;
            ASSERT_EQ(date.month, (term / 6 * 3 + 1) % 12 + 1) << day;
        }
        previous = date;
    }
}

TEST(LunisolarCalendar, SolarTermsNearMidnight) {
    struct Case {
        Date date;
        int term;
    };
    // 立春 at 23:59 JST on 3 February 2021, 冬至 at 00:03 JST on 22 December 2025.
    const Case cases[] = {
        {{2021, 2, 3}, 21},   {{2021, 2, 2}, -1},   {{2021, 2, 4}, -1}, {{2025, 12, 22}, 18},
        {{2025, 12, 21}, -1}, {{2025, 12, 23}, -1}, {{2000, 3, 20}, 0}, {{2024, 6, 21}, 6},
        {{2023, 8, 8}, 9},    {{2020, 1, 6}, 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolarTermOn(Day(c.date)), c.term)
            << c.date.year << '-' << c.date.month << '-' << c.date.day;
    }
    EXPECT_TRUE(SolarTermNames[21] == u"立春");
    EXPECT_TRUE(SolarTermNames[18] == u"冬至");
}

TEST(LunisolarCalendar, EquinoxesAreTheHolidayTablesEquinoxDays) {
    for (int year = 1970; year <= 2050; ++year) {
        EXPECT_EQ(SolarTermOn(DayNumber(year, 3, VernalEquinoxDay(year))), 0) << year;
        EXPECT_EQ(SolarTermOn(DayNumber(year, 9, AutumnalEquinoxDay(year))), 12) << year;
    }
}

TEST(LunisolarCalendar, BuildMonthFillsEachDay) {
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, 2033);
    MonthGrid grid;
    BuildMonth(grid, table, 2033, 12); // 1 December 2033 is a Thursday
    const DayCell& last11 = grid.cells[4 + 20];
    const DayCell& leapFirst = grid.cells[4 + 21];
    EXPECT_EQ(last11.lunarMonth, 11);
    EXPECT_EQ(last11.lunarLeap, 0);
    EXPECT_EQ(last11.lunarDay, 30);
    EXPECT_EQ(last11.solarTermIndex, 18); // 冬至, 21 December
    EXPECT_EQ(leapFirst.lunarMonth, 11);
    EXPECT_EQ(leapFirst.lunarLeap, 1);
    EXPECT_EQ(leapFirst.lunarDay, 1);
    EXPECT_EQ(leapFirst.rokuyoIndex, 0); // (11 + 1) mod 6: 大安
    EXPECT_EQ(leapFirst.solarTermIndex, -1);
    for (int day = 1; day <= 31; ++day) {
        const DayCell& cell = grid.cells[static_cast<std::size_t>(4 + day - 1)];
        const LunarDate date = LunarDateOf(DayNumber(2033, 12, day));
        EXPECT_EQ(cell.lunarMonth, date.month) << day;
        EXPECT_EQ(cell.lunarDay, date.day) << day;
        EXPECT_EQ(cell.rokuyoIndex, RokuyoIndex(date)) << day;
        EXPECT_EQ(cell.solarTermIndex, SolarTermOn(DayNumber(2033, 12, day))) << day;
    }
}

TEST(LunisolarCalendar, BeyondTheRangeTheDaysCarryNone) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    for (const Date& d : {Date{1969, 12, 1}, Date{2051, 1, 1}, Date{2052, 2, 1}}) {
        BuildMonth(grid, table, d.year, d.month);
        for (const DayCell& cell : grid.cells) {
            EXPECT_EQ(cell.lunarMonth, 0) << d.year;
            EXPECT_EQ(cell.rokuyoIndex, -1) << d.year;
            EXPECT_EQ(cell.solarTermIndex, -1) << d.year;
        }
    }
}
