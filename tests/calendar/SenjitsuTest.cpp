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

} // namespace

// The calendar maker's lists for 2026 (AlmanacFixture.h).
TEST(Senjitsu, PublishedListsOf2026) {
    const std::vector<int> tensha = PublishedTensha2026();
    const std::vector<int> ichiryumanbai = PublishedIchiryumanbai2026();
    const std::vector<int> bothWithFujoju = PublishedIchiryumanbaiFujoju2026();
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
