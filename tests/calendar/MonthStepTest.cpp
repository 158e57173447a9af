/*
 * Steps a year and month by a signed number of months and expects the result to be held within
 * January 1970 to December 2050.
 */
#include "calendar/MonthStep.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tavrene;

// The range holds 81 * 12 = 972 months, so 971 steps join its ends; INT_MAX and INT_MIN must clamp
// too, not overflow.
TEST(MonthStep, RollsOverTheYearAndStopsAtTheEnds) {
    const struct {
        YearMonth from;
        int months;
        YearMonth to;
    } cases[] = {
        {{2027, 12}, 1, {2028, 1}},      {{2028, 1}, -1, {2027, 12}},
        {{2013, 3}, 12, {2014, 3}},      {{2013, 3}, -12, {2012, 3}},
        {{2013, 3}, 0, {2013, 3}},       {{1970, 1}, -1, {1970, 1}},
        {{1970, 5}, -12, {1970, 1}},     {{2050, 12}, 1, {2050, 12}},
        {{2050, 3}, 12, {2050, 12}},     {{1970, 1}, 971, {2050, 12}},
        {{2050, 12}, -971, {1970, 1}},   {{2000, 6}, INT_MAX, {2050, 12}},
        {{2000, 6}, INT_MIN, {1970, 1}},
    };
    for (const auto& c : cases) {
        const YearMonth to = StepMonths(c.from, c.months);
        EXPECT_EQ(to, c.to) << c.from.year << "-" << c.from.month << " + " << c.months;
    }
}
