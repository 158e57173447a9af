// The 雑節 against published almanac days, the tie rule of 社日 both ways, and the rules that
// tie them to the 二十四節気 over every day of 1970..2050.

#include "AlmanacFixture.h"

#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "calendar/Zassetsu.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace tavrene;
using namespace tavrene::test;

namespace {

constexpr ZassetsuSet kShanichi =
    ZassetsuBit(Zassetsu::SpringShanichi) | ZassetsuBit(Zassetsu::AutumnShanichi);

bool Has(int dayNumber, Zassetsu kind, ShanichiTie tie = ShanichiTie::ByEquinoxMoment) {
    return (ZassetsuOn(dayNumber, tie) & ZassetsuBit(kind)) != 0;
}

std::vector<int> DaysOf(Zassetsu kind, const Date& from, const Date& to) {
    std::vector<int> days;
    for (int day = Day(from); day <= Day(to); ++day) {
        if (Has(day, kind)) {
            days.push_back(day);
        }
    }
    return days;
}

} // namespace

TEST(Zassetsu, PublishedDays) {
    struct Case {
        Date date;
        Zassetsu kind;
    };
    const Case cases[] = {
        // 2024, as the almanac lists print it.
        {{2024, 2, 3}, Zassetsu::Setsubun},
        {{2024, 3, 17}, Zassetsu::HiganIri},
        {{2024, 3, 23}, Zassetsu::HiganAke},
        {{2024, 3, 25}, Zassetsu::SpringShanichi}, // equinox on a 癸 day at 12:06
        {{2024, 5, 1}, Zassetsu::Hachijuhachiya},
        {{2024, 6, 10}, Zassetsu::Nyubai},
        {{2024, 7, 1}, Zassetsu::Hangesho},
        {{2024, 8, 31}, Zassetsu::Nihyakutoka},
        {{2024, 9, 10}, Zassetsu::Nihyakuhatsuka},
        {{2024, 9, 19}, Zassetsu::HiganIri},
        {{2024, 9, 21}, Zassetsu::AutumnShanichi},
        {{2024, 9, 25}, Zassetsu::HiganAke},
        // 節分 on 2 February, the first time since 1897, and again in 2025.
        {{2021, 2, 2}, Zassetsu::Setsubun},
        {{2025, 2, 2}, Zassetsu::Setsubun},
        // Summer 土用入り.
        {{2022, 7, 20}, Zassetsu::DoyoIri},
        {{2026, 7, 20}, Zassetsu::DoyoIri},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Has(Day(c.date), c.kind))
            << DateText(Day(c.date)) << ' ' << static_cast<int>(c.kind);
    }
}

TEST(Zassetsu, SummerDoyoUshiDays) {
    struct Case {
        int year;
        std::vector<Date> days;
    };
    const Case cases[] = {
        {2024, {{2024, 7, 24}, {2024, 8, 5}}},
        {2025, {{2025, 7, 19}, {2025, 7, 31}}}, // the first is 土用入り itself
        {2026, {{2026, 7, 26}}},
    };
    for (const Case& c : cases) {
        std::vector<int> expected;
        for (const Date& d : c.days) {
            expected.push_back(Day(d));
        }
        EXPECT_EQ(DaysOf(Zassetsu::DoyoUshi, {c.year, 7, 1}, {c.year, 8, 31}), expected) << c.year;
    }
    EXPECT_TRUE(Has(Day({2025, 7, 19}), Zassetsu::DoyoIri));
    const DayRange summer2026 = DoyoHolding(Day({2026, 7, 26}));
    EXPECT_EQ(summer2026.first, Day({2026, 7, 20}));
    EXPECT_EQ(summer2026.last, Day({2026, 8, 6}));
    EXPECT_EQ(DoyoHolding(Day({2026, 8, 7})).first, -1); // 立秋
}

// Equinoxes on a 癸 day (2024 春分 12:06, 2019 秋分 16:50, 2022 春分 00:33, 2017 秋分 05:02 JST)
// and one that is not.
TEST(Zassetsu, ShanichiNearestTheEquinoxUnderEitherTieRule) {
    struct Case {
        Date equinox;
        Date byEquinoxMoment;
        Date earlier;
    };
    const Case cases[] = {
        {{2024, 3, 20}, {2024, 3, 25}, {2024, 3, 15}},
        {{2019, 9, 23}, {2019, 9, 28}, {2019, 9, 18}},
        {{2022, 3, 21}, {2022, 3, 16}, {2022, 3, 16}},
        {{2017, 9, 23}, {2017, 9, 18}, {2017, 9, 18}},
        {{2024, 9, 22}, {2024, 9, 21}, {2024, 9, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(Day(c.equinox)));
        for (const ShanichiTie tie : {ShanichiTie::ByEquinoxMoment, ShanichiTie::Earlier}) {
            const int expected = Day(tie == ShanichiTie::Earlier ? c.earlier : c.byEquinoxMoment);
            for (int day = Day(c.equinox) - 6; day <= Day(c.equinox) + 6; ++day) {
                EXPECT_EQ((ZassetsuOn(day, tie) & kShanichi) != 0, day == expected)
                    << DateText(day) << " rule " << static_cast<int>(tie);
            }
        }
    }
}

// Every day of the range: 節分 is the eve of 立春, 彼岸 brackets the equinoxes, each 土用 runs
// from its 土用入り to the eve of a 四立 with one or two 丑 days, 社日 is a 戊 day at most five
// days from its equinox, and each 雑節 comes as often a year as it should.
TEST(Zassetsu, InvariantsOverTheRange) {
    const auto isShiritsu = [](int term) {
        return term == 3 || term == 9 || term == 15 || term == 21;
    };
    const auto isEquinox = [](int term) { return term == 0 || term == 12; };
    std::map<int, std::array<int, kZassetsuCount>> perYear;
    for (int day = kFirstDay; day <= kLastDay; ++day) {
        SCOPED_TRACE(DateText(day));
        const ZassetsuSet set = ZassetsuOn(day, ShanichiTie::ByEquinoxMoment);
        const int sexagenary = SexagenaryIndexOfDay(day);
        ASSERT_EQ(Has(day, Zassetsu::Setsubun), SolarTermOn(day + 1) == 21);
        ASSERT_EQ(Has(day, Zassetsu::HiganIri), isEquinox(SolarTermOn(day + 3)));
        ASSERT_EQ(Has(day, Zassetsu::HiganAke), isEquinox(SolarTermOn(day - 3)));
        const DayRange doyo = DoyoHolding(day);
        if (doyo.first >= 0) {
            ASSERT_TRUE(doyo.first <= day && day <= doyo.last);
            ASSERT_TRUE(isShiritsu(SolarTermOn(doyo.last + 1)));
        }
        ASSERT_EQ(Has(day, Zassetsu::DoyoIri), doyo.first == day);
        ASSERT_EQ(Has(day, Zassetsu::DoyoUshi), doyo.first >= 0 && BranchOf(sexagenary) == 1);
        if (doyo.first == day) {
            ASSERT_TRUE(doyo.last - doyo.first >= 16 && doyo.last - doyo.first <= 19);
        }
        if (isShiritsu(SolarTermOn(day))) {
            ASSERT_EQ(DoyoHolding(day - 1).last, day - 1);
        }
        if ((set & kShanichi) != 0) {
            ASSERT_EQ(StemOf(sexagenary), 4); // 戊
            bool nearEquinox = false;
            for (int near = day - 5; near <= day + 5; ++near) {
                nearEquinox = nearEquinox || isEquinox(SolarTermOn(near));
            }
            ASSERT_TRUE(nearEquinox);
        }
        std::array<int, kZassetsuCount>& counts = perYear[YearOfDayNumber(day)];
        for (int kind = 0; kind < kZassetsuCount; ++kind) {
            counts[static_cast<std::size_t>(kind)] += (set >> kind) & 1;
        }
    }
    // 節分 彼岸入り 彼岸明け 春社 秋社 八十八夜 入梅 半夏生 土用入り 土用の丑 二百十日 二百二十日
    const std::array<int, kZassetsuCount> once = {1, 2, 2, 1, 1, 1, 1, 1, 4, 0, 1, 1};
    for (auto& [year, counts] : perYear) {
        const int ushi = counts[static_cast<std::size_t>(Zassetsu::DoyoUshi)];
        EXPECT_TRUE(ushi >= 4 && ushi <= 8) << year;
        counts[static_cast<std::size_t>(Zassetsu::DoyoUshi)] = 0;
        EXPECT_EQ(counts, once) << year;
    }
}

TEST(Zassetsu, NoneOutsideTheRange) {
    for (const Date& d : {Date{1969, 2, 3}, Date{1969, 7, 25}, Date{2051, 2, 3}}) {
        EXPECT_EQ(ZassetsuOn(Day(d), ShanichiTie::ByEquinoxMoment), 0) << d.year;
        EXPECT_EQ(DoyoHolding(Day(d)).first, -1) << d.year;
    }
    EXPECT_TRUE(ZassetsuNames[static_cast<std::size_t>(Zassetsu::DoyoUshi)] == u"土用の丑の日");
    EXPECT_TRUE(ZassetsuNames[static_cast<std::size_t>(Zassetsu::AutumnShanichi)] == u"社日");
}
