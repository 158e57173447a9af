// The 選日 against a calendar maker's published lists for 2026 and single published days, and
// the parts of the rules those lists do not reach.

#include "AlmanacFixture.h"

#include "calendar/Almanac.h"
#include "calendar/Senjitsu.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrene;
using namespace tavrene::test;

namespace {

std::vector<int> DaysOf2026(SenjitsuSet kinds) {
    std::vector<int> days;
    for (int day = Day({2026, 1, 1}); day <= Day({2026, 12, 31}); ++day) {
        if ((AlmanacDayOf(day, {}).senjitsu & kinds) == kinds) {
            days.push_back(day);
        }
    }
    return days;
}

std::vector<int> DaysOf(int year, const std::vector<std::vector<int>>& daysByMonth) {
    std::vector<int> days;
    for (std::size_t month = 0; month < daysByMonth.size(); ++month) {
        for (const int day : daysByMonth[month]) {
            days.push_back(DayNumber(year, static_cast<int>(month) + 1, day));
        }
    }
    return days;
}

} // namespace

// 新日本カレンダー's lists for 2026 (December 2025): every 天赦日, every 一粒万倍日, and the
// 一粒万倍日 that are also 不成就日.
TEST(Senjitsu, PublishedListsOf2026) {
    const std::vector<int> tensha =
        DaysOf(2026, {{}, {}, {5}, {}, {4, 20}, {}, {19}, {}, {}, {1}, {}, {16}});
    const std::vector<int> ichiryumanbai = DaysOf(2026, {{1, 2, 5, 14, 17, 26, 29},
                                                         {8, 13, 20, 25},
                                                         {4, 5, 12, 17, 24, 29},
                                                         {8, 11, 20, 23},
                                                         {2, 5, 6, 17, 18, 29, 30},
                                                         {12, 13, 24, 25},
                                                         {6, 7, 10, 19, 22, 31},
                                                         {3, 13, 18, 25, 30},
                                                         {6, 7, 14, 19, 26},
                                                         {1, 11, 14, 23, 26},
                                                         {4, 7, 8, 19, 20},
                                                         {1, 2, 15, 16, 27, 28}});
    const std::vector<int> bothWithFujoju =
        DaysOf(2026, {{1, 17}, {}, {}, {}, {}, {13}, {19}, {}, {}, {11}, {4, 20}});
    EXPECT_EQ(DaysOf2026(SenjitsuBit(Senjitsu::Tensha)), tensha);
    EXPECT_EQ(DaysOf2026(SenjitsuBit(Senjitsu::Ichiryumanbai)), ichiryumanbai);
    EXPECT_EQ(DaysOf2026(SenjitsuBit(Senjitsu::Ichiryumanbai) | SenjitsuBit(Senjitsu::Fujoju)),
              bothWithFujoju);
}

TEST(Senjitsu, WholeDays) {
    struct Case {
        Date date;
        std::vector<Senjitsu> kinds;
    };
    const Case cases[] = {
        // 啓蟄 opens 節月 2 that day: its 一粒万倍日 and 三隣亡 fall on 寅 days.
        {{2026, 3, 5},
         {Senjitsu::Ichiryumanbai, Senjitsu::Tensha, Senjitsu::Sanrinbo, Senjitsu::Torano}},
        {{2024, 3, 31}, {Senjitsu::Tenichitenjo}}, // an almanac's page for the day
        {{2026, 3, 4}, {Senjitsu::Ichiryumanbai}}, // still 節月 1: 丑 is its day
    };
    for (const Case& c : cases) {
        SenjitsuSet expected = 0;
        for (const Senjitsu kind : c.kinds) {
            expected |= SenjitsuBit(kind);
        }
        EXPECT_EQ(AlmanacDayOf(Day(c.date), {}).senjitsu, expected) << DateText(Day(c.date));
    }
    EXPECT_TRUE(SenjitsuNames[static_cast<std::size_t>(Senjitsu::Tenichitenjo)] == u"天一天上");
}

// A leap month's 不成就日 are its base month's; 八専 leaves out its 間日.
TEST(Senjitsu, LeapMonthsAndHassenGaps) {
    struct Case {
        int sexagenary;
        LunarDate lunar;
        Senjitsu kind;
        bool expected;
    };
    const Case cases[] = {
        {3, {6, true, 6}, Senjitsu::Fujoju, true},    {3, {6, true, 30}, Senjitsu::Fujoju, true},
        {3, {6, true, 7}, Senjitsu::Fujoju, false},   {3, {12, false, 6}, Senjitsu::Fujoju, true},
        {3, {2, true, 2}, Senjitsu::Fujoju, true},    {48, {1, false, 1}, Senjitsu::Hassen, true},
        {49, {1, false, 1}, Senjitsu::Hassen, false}, {52, {1, false, 1}, Senjitsu::Hassen, false},
        {54, {1, false, 1}, Senjitsu::Hassen, false}, {58, {1, false, 1}, Senjitsu::Hassen, false},
        {59, {1, false, 1}, Senjitsu::Hassen, true},  {47, {1, false, 1}, Senjitsu::Hassen, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((SenjitsuOf(1, c.sexagenary, c.lunar) & SenjitsuBit(c.kind)) != 0, c.expected)
            << c.sexagenary << ' ' << c.lunar.month << '/' << c.lunar.day;
    }
}
