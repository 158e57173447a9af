// The month's almanac beside its grid: the same days as the one-day look-up, the rules passed
// through, nothing outside the range.

#include "AlmanacFixture.h"
#include "GridFixture.h"

#include "calendar/Almanac.h"

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Compares the almanac built for a whole month with the one looked up day by day, then checks that
// the tie rule is passed on and that dates outside 1970 to 2050 give empty days. Each month needs
// its grid built first. SameDay compares field by field, so a field added to AlmanacDay has to be
// added here to be covered.
bool SameDay(const AlmanacDay& a, const AlmanacDay& b) {
    return a.zassetsu == b.zassetsu && a.senjitsu == b.senjitsu &&
           a.moonPhase.phase == b.moonPhase.phase &&
           a.moonPhase.minuteOfDay == b.moonPhase.minuteOfDay &&
           a.noonMoonAgeTenths == b.noonMoonAgeTenths && a.setsuMonth == b.setsuMonth &&
           a.choku == b.choku && a.shuku == b.shuku;
}

} // namespace

TEST(Almanac, MonthsAgreeWithTheirDays) {
    // One object is reused for all 972 months, so values left from the month before would show up
    // as a mismatch.
    AlmanacMonth almanac;
    for (int year = 1970; year <= 2050; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const BuiltMonth built(year, month);
            BuildAlmanacMonth(almanac, built.grid, year, month, {});
            ASSERT_EQ(almanac.daysInMonth, built.grid.daysInMonth);
            for (int day = 1; day <= almanac.daysInMonth; ++day) {
                const AlmanacDay expected = AlmanacDayOf(DayNumber(year, month, day), {});
                ASSERT_TRUE(SameDay(almanac.days[static_cast<std::size_t>(day - 1)], expected))
                    << year << '-' << month << '-' << day;
            }
        }
    }
}

TEST(Almanac, TheTieRuleReachesTheMonth) {
    const BuiltMonth built(2024, 3);
    AlmanacMonth almanac;
    BuildAlmanacMonth(almanac, built.grid, 2024, 3, {ShanichiTie::Earlier});
    // Days are indexed from 0, so 14 is the 15th and 24 the 25th. Under Earlier the mark sits on
    // the 15th; with the default rule, below, it moves to the 25th.
    EXPECT_NE(almanac.days[14].zassetsu & ZassetsuBit(Zassetsu::SpringShanichi), 0);
    EXPECT_EQ(almanac.days[24].zassetsu & ZassetsuBit(Zassetsu::SpringShanichi), 0);
    BuildAlmanacMonth(almanac, built.grid, 2024, 3, {});
    EXPECT_EQ(almanac.days[14].zassetsu & ZassetsuBit(Zassetsu::SpringShanichi), 0);
    EXPECT_NE(almanac.days[24].zassetsu & ZassetsuBit(Zassetsu::SpringShanichi), 0);
}

TEST(Almanac, NothingOutsideTheRange) {
    AlmanacMonth almanac;
    for (const Date& d : {Date{1969, 12, 1}, Date{2051, 1, 1}}) {
        const BuiltMonth built(d.year, d.month);
        // The build has to clear old values even when it has nothing to fill in.
        almanac.days[0].zassetsu = 1; // left from an earlier month
        BuildAlmanacMonth(almanac, built.grid, d.year, d.month, {});
        for (const AlmanacDay& day : almanac.days) {
            EXPECT_TRUE(SameDay(day, AlmanacDay{})) << d.year;
        }
        EXPECT_TRUE(SameDay(AlmanacDayOf(Day(d), {}), AlmanacDay{})) << d.year;
    }
}
