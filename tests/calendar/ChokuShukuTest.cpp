// The 十二直 and the 二十八宿 over every day of 1970..2050, and against published days.

#include "AlmanacFixture.h"

#include "calendar/Almanac.h"
#include "calendar/Choku.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Shuku.h"

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

TEST(ChokuShuku, PublishedDays) {
    struct Case {
        Date date;
        std::u16string_view choku;
        std::u16string_view shuku;
    };
    const Case cases[] = {
        {{2024, 3, 31}, u"平", u"星"},  // an almanac's page for the day, a Sunday
        {{2026, 12, 16}, u"建", u"箕"}, // 甲子 in 節月 11, the month of 子
    };
    for (const Case& c : cases) {
        const AlmanacDay day = AlmanacDayOf(Day(c.date), {});
        EXPECT_TRUE(ChokuNames[static_cast<std::size_t>(day.choku)] == c.choku) << c.date.year;
        EXPECT_TRUE(ShukuNames[static_cast<std::size_t>(day.shuku)] == c.shuku) << c.date.year;
    }
    EXPECT_TRUE(ShukuNames[static_cast<std::size_t>(ShukuIndex(Day({2044, 1, 22})))] == u"牛");
}

// The 直 steps on by one a day and repeats exactly on the days a 節月 begins; 建 falls where
// the day's branch is the month's. The 宿 step on by one a day, and every 星 is a Sunday.
TEST(ChokuShuku, InvariantsOverTheRange) {
    AlmanacDay previous = AlmanacDayOf(kFirstDay, {});
    for (int day = kFirstDay + 1; day <= kLastDay; ++day) {
        SCOPED_TRACE(DateText(day));
        const AlmanacDay today = AlmanacDayOf(day, {});
        const int term = SolarTermOn(day);
        const bool setsuIri = term >= 0 && term % 2 == 1;
        ASSERT_EQ(today.setsuMonth, SetsuMonthOf(SolarTermInEffect(day).index));
        ASSERT_EQ(today.setsuMonth != previous.setsuMonth, setsuIri);
        ASSERT_EQ(today.choku, setsuIri ? previous.choku : (previous.choku + 1) % kChokuCount);
        ASSERT_EQ(today.choku == 0,
                  BranchOf(SexagenaryIndexOfDay(day)) == (today.setsuMonth + 1) % 12);
        ASSERT_EQ(today.shuku, (previous.shuku + 1) % kShukuCount);
        if (ShukuNames[static_cast<std::size_t>(today.shuku)] == u"星") {
            ASSERT_EQ((day - DayNumber(2015, 2, 1)) % 7, 0); // a Sunday
        }
        previous = today;
    }
}
