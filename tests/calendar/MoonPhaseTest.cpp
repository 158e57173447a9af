// The moon's phases against the national almanac's published times, the 正午月齢 as almanacs
// print it, and the order of the phases over every day of 1970..2050.

#include "AlmanacFixture.h"

#include "calendar/LunisolarCalendar.h"
#include "calendar/MoonPhase.h"

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

// 国立天文台's published moments (暦要項, and the full moons of the lunar eclipses of 2018,
// 2021, 2022, 2025 and 2026), to the minute. Several fall in the second half of their minute,
// where the rounded minute is the later one.
TEST(MoonPhase, PublishedMoments) {
    struct Case {
        Date date;
        int phase;
        int hour;
        int minute;
    };
    const Case cases[] = {
        {{2000, 1, 7}, 0, 3, 14},   {{2012, 5, 21}, 0, 8, 47},  {{2027, 1, 8}, 0, 5, 24},
        {{2027, 1, 22}, 2, 21, 17}, {{2027, 2, 7}, 0, 0, 56},   {{2027, 8, 2}, 0, 19, 5},
        {{2018, 1, 31}, 2, 22, 27}, {{2021, 5, 26}, 2, 20, 14}, {{2022, 11, 8}, 2, 20, 2},
        {{2025, 9, 8}, 2, 3, 9},    {{2026, 3, 3}, 2, 20, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(Day(c.date)));
        const MoonPhaseTime time = MoonPhaseOn(Day(c.date));
        EXPECT_EQ(time.phase, c.phase);
        EXPECT_EQ(time.minuteOfDay, c.hour * 60 + c.minute);
        EXPECT_EQ(MoonPhaseOn(Day(c.date) - 1).phase, -1);
        EXPECT_EQ(MoonPhaseOn(Day(c.date) + 1).phase, -1);
    }
    EXPECT_TRUE(MoonPhaseNames[2] == u"満月");
}

// Days from the last new moon to noon, to a tenth, halves up: a new moon after noon leaves its
// day's age counting from the one before.
TEST(MoonPhase, NoonAge) {
    struct Case {
        Date date;
        int tenths;
    };
    const Case cases[] = {
        {{2027, 1, 7}, 291},  // new moon 8 January 05:24
        {{2027, 1, 8}, 3},    // 6 h 36 min before noon: 0.275 days
        {{2027, 1, 22}, 143}, // the full moon of that evening
        {{2027, 2, 7}, 5},    // new moon 00:56: 0.461 days
        {{2027, 8, 2}, 290},  // new moon 19:05, after noon
        {{2027, 8, 3}, 7},    // 16 h 55 min after it: 0.705 days
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoonMoonAgeTenths(Day(c.date)), c.tenths) << DateText(Day(c.date));
    }
}

// New moon, first quarter, full moon and last quarter follow in turn 6 to 9 days apart; the
// new moons fall on the 旧暦's first days; the 正午月齢 rises a day a day and starts again the
// first noon after a new moon.
TEST(MoonPhase, PhasesInOrderOverTheRange) {
    int lastPhase = -1;
    int lastPhaseDay = -1;
    MoonPhaseTime yesterday = MoonPhaseOn(kFirstDay - 1);
    int previousAge = NoonMoonAgeTenths(kFirstDay - 1);
    for (int day = kFirstDay; day <= kLastDay; ++day) {
        SCOPED_TRACE(DateText(day));
        const MoonPhaseTime time = MoonPhaseOn(day);
        const int age = NoonMoonAgeTenths(day);
        ASSERT_EQ(time.phase == 0, LunarDateOf(day).day == 1);
        if (time.phase >= 0) {
            ASSERT_TRUE(time.minuteOfDay >= 0 && time.minuteOfDay < 1440);
            if (lastPhase >= 0) {
                ASSERT_EQ(time.phase, (lastPhase + 1) % 4);
                ASSERT_TRUE(day - lastPhaseDay >= 6 && day - lastPhaseDay <= 9);
            }
            lastPhase = time.phase;
            lastPhaseDay = day;
        }
        // The minute of a new moon rounded to 12:00 leaves it unsaid which noon it precedes.
        const bool restartsToday = (time.phase == 0 && time.minuteOfDay < 720) ||
                                   (yesterday.phase == 0 && yesterday.minuteOfDay > 720);
        const bool nearNoon = (time.phase == 0 && time.minuteOfDay == 720) ||
                              (yesterday.phase == 0 && yesterday.minuteOfDay == 720);
        if (restartsToday) {
            ASSERT_TRUE(age >= 0 && age <= 10) << age;
        } else if (!nearNoon) {
            ASSERT_TRUE(age - previousAge >= 9 && age - previousAge <= 11) << age;
        }
        ASSERT_LE(age, 300);
        previousAge = age;
        yesterday = time;
    }
}
