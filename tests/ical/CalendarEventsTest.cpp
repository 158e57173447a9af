/*
 * Checks the events collected for a calendar file against fixed lists, and against the labels of
 * the page's month grid where the two differ on purpose. HolidaysOf turns a year's events into
 * tuples that can be compared whole. The tests on days between holidays also build the grid, from
 * a copy of the holiday table patched for the year, to show that the page keeps its label while
 * the file follows the law. The others cover that law's change, the counts and order within a
 * year, and the limits of the year range.
 */
#include "ical/CalendarEvents.h"

#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace tavrene {
namespace {

using DayName = std::tuple<int, int, int, std::u16string>;

// Solar terms and 六曜 are switched off, so any other kind of event is a failure. The order of
// CollectEvents is kept, and each name is copied into a string of its own.
std::vector<DayName> HolidaysOf(int year) {
    std::vector<DayName> days;
    for (const CalendarEvent& e : CollectEvents({year, year, false, false})) {
        EXPECT_EQ(e.kind, EventKind::Holiday);
        days.emplace_back(e.month, e.day, e.year, std::u16string(e.name));
    }
    return days;
}

// The Cabinet Office's list of the national holidays of 2027.
TEST(CalendarEventsTest, HolidaysOf2027AreTheAnnouncedOnes) {
    const std::vector<DayName> expected = {
        {1, 1, 2027, u"元日"},           {1, 11, 2027, u"成人の日"},
        {2, 11, 2027, u"建国記念の日"},  {2, 23, 2027, u"天皇誕生日"},
        {3, 21, 2027, u"春分の日"},      {3, 22, 2027, u"振替休日"},
        {4, 29, 2027, u"昭和の日"},      {5, 3, 2027, u"憲法記念日"},
        {5, 4, 2027, u"みどりの日"},     {5, 5, 2027, u"こどもの日"},
        {7, 19, 2027, u"海の日"},        {8, 11, 2027, u"山の日"},
        {9, 20, 2027, u"敬老の日"},      {9, 23, 2027, u"秋分の日"},
        {10, 11, 2027, u"スポーツの日"}, {11, 3, 2027, u"文化の日"},
        {11, 23, 2027, u"勤労感謝の日"},
    };
    // Vector equality also checks the order and the count of 17.
    EXPECT_EQ(HolidaysOf(2027), expected);
}

// The page labels these Sundays between two holidays; the law of the time did not make them
// days off, so they are no holidays in a calendar file. Weekday 国民の休日 stay.
TEST(CalendarEventsTest, SundaysBetweenHolidaysBefore2007AreNoHolidays) {
    for (int year : {1986, 1997, 2003}) {
        MonthGrid grid;
        HolidayTable table = kDefaultHolidayTable;
        // The equinox rows depend on the year, so the copied table is patched before BuildMonth
        // reads it.
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, 5);
        // Day 1 sits at index firstWeekday - 1, and 4 May three cells later: with firstWeekday 5
        // that is index 7.
        const DayCell& may4 = grid.cells[static_cast<std::size_t>(grid.firstWeekday - 1 + 3)];
        // These three assertions establish the premise: the cell is 4 May, a Sunday, and the page
        // does label it. Without them the loop below could pass for the wrong reason.
        ASSERT_EQ(may4.day, 4);
        ASSERT_EQ(may4.flags & 7, 1) << year; // a Sunday
        ASSERT_EQ(may4.holidayIndex, kCitizensHolidayRow) << year;
        for (const DayName& d : HolidaysOf(year)) {
            EXPECT_FALSE(std::get<0>(d) == 5 && std::get<1>(d) == 4) << year;
        }
    }
    // All weekdays; 1988 shows that before 2007 only the Sundays drop out.
    const struct {
        int year, month, day;
    } kept[] = {{1988, 5, 4}, {2009, 9, 22}, {2015, 9, 22}, {2019, 5, 2}};
    for (const auto& k : kept) {
        const std::vector<DayName> days = HolidaysOf(k.year);
        const DayName want{k.month, k.day, k.year, u"国民の休日"};
        EXPECT_NE(std::find(days.begin(), days.end(), want), days.end()) << k.year;
    }
}

// A Monday 4 May after 憲法記念日 on a Sunday was a substitute holiday by the law of the time,
// though the page labels it 国民の休日 as it does the weekdays between two holidays.
TEST(CalendarEventsTest, MondaysAfterASundayHolidayBefore2007AreSubstituteHolidays) {
    // The first three are Mondays after a Sunday 3 May. The last two are ordinary days between
    // holidays, which must keep their name.
    const DayName cases[] = {
        {5, 4, 1987, u"振替休日"},   {5, 4, 1992, u"振替休日"},    {5, 4, 1998, u"振替休日"},
        {5, 4, 1988, u"国民の休日"}, {9, 22, 2009, u"国民の休日"},
    };
    for (const DayName& want : cases) {
        const auto [month, day, year, name] = want;
        MonthGrid grid;
        HolidayTable table = kDefaultHolidayTable;
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, month);
        // Day 1 is at firstWeekday - 1, hence day at firstWeekday - 2 + day: for 22 September
        // 2009, firstWeekday 3 gives index 23.
        const DayCell& cell = grid.cells[static_cast<std::size_t>(grid.firstWeekday - 2 + day)];
        ASSERT_EQ(cell.day, day);
        EXPECT_EQ(cell.holidayIndex, kCitizensHolidayRow) << year; // the page's label stays
        const std::vector<DayName> days = HolidaysOf(year);
        EXPECT_NE(std::find(days.begin(), days.end(), want), days.end()) << year;
        // Counted by month and day without the name, so the substitute holiday must replace 国民の休日
        // and not stand beside it.
        EXPECT_EQ(std::count_if(days.begin(), days.end(),
                                [&want](const DayName& d) {
                                    return std::get<0>(d) == std::get<0>(want) &&
                                           std::get<1>(d) == std::get<1>(want);
                                }),
                  1)
            << year;
    }
}

// The second argument is the weekday, 1 for Sunday and 2 for Monday.
TEST(CalendarEventsTest, LawOnSundaysChangedIn2007) {
    EXPECT_FALSE(IsCitizensHolidayByLaw(2006, 1));
    EXPECT_TRUE(IsCitizensHolidayByLaw(2006, 2));
    EXPECT_TRUE(IsCitizensHolidayByLaw(2007, 1));
}

TEST(CalendarEventsTest, RokuyoEveryDayAndTwentyFourTermsAYear) {
    // Both ends of the supported range and two leap years.
    for (int year : {1970, 2000, 2024, 2050}) {
        const std::vector<CalendarEvent> events = CollectEvents({year, year, true, true});
        int rokuyo = 0;
        int terms = 0;
        // Distinct names: 24 terms with one repeated and one left out would pass the plain count
        // but not this one.
        std::set<std::u16string_view> termNames;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const CalendarEvent& e = events[i];
            rokuyo += e.kind == EventKind::Rokuyo;
            if (e.kind == EventKind::SolarTerm) {
                ++terms;
                termNames.insert(e.name);
            }
            if (i > 0) {
                const CalendarEvent& p = events[i - 1];
                // Date order; on one day holiday, term, 六曜.
                EXPECT_LE(std::tuple(p.month, p.day, p.kind), std::tuple(e.month, e.day, e.kind));
            }
        }
        // Division by 4 is enough between 1970 and 2050, as 2000 is a leap year too.
        EXPECT_EQ(rokuyo, year % 4 == 0 ? 366 : 365) << year;
        EXPECT_EQ(terms, 24) << year;
        EXPECT_EQ(termNames.size(), 24u) << year;
    }
}

TEST(CalendarEventsTest, RangesOutsideTheModelGiveNothing) {
    // One year too early, one too late, reversed, and zero. 1969 to 1970 contains a valid year,
    // yet the range is refused whole and not clipped.
    const struct { int first, last; } bad[] = {{1969, 1970}, {2050, 2051}, {2028, 2027}, {0, 0}};
    for (const auto& b : bad) {
        EXPECT_FALSE(IsValidYearRange(b.first, b.last));
        EXPECT_TRUE(CollectEvents({b.first, b.last, true, true}).empty());
    }
    EXPECT_TRUE(IsValidYearRange(1970, 2050));
    EXPECT_EQ(CollectEvents({1970, 1970, false, false}).front().name, u"元日");
}

} // namespace
} // namespace tavrene
