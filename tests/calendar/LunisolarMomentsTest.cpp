// The generated moment table re-derived from libnova, and the library's moments against
// published ones.

#include "calendar/LunisolarMoments.h"
#include "calendar/ephemeris/Ephemeris.h"
#include "calendar/ephemeris/MomentRange.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavrene;

namespace {

// Minutes since 1970-01-01 00:00 JST of a JST date and time.
long long Jst(int days, int hour, int minute) {
    return days * 1440LL + hour * 60 + minute;
}

// Day count since 1970-01-01 of a Gregorian date (Hinnant's days_from_civil).
int DaysFrom1970(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

TEST(LunisolarMoments, SampleRederivedFromTheLibrary) {
    ASSERT_EQ(kNewMoonMinutes.size(), static_cast<std::size_t>(kLastNewMoonK - kFirstNewMoonK + 1));
    ASSERT_EQ(kSolarTermMinutes.size(),
              static_cast<std::size_t>(kLastSolarTermK - kFirstSolarTermK + 1));
    for (std::size_t i = 0; i < kNewMoonMinutes.size(); i += 97) {
        const int k = kFirstNewMoonK + static_cast<int>(i);
        EXPECT_EQ(JstMinutes(NewMoonMoment(NewMoonEstimate(k))), kNewMoonMinutes[i]) << k;
    }
    for (std::size_t i = 5; i < kSolarTermMinutes.size(); i += 181) {
        const int k = kFirstSolarTermK + static_cast<int>(i);
        const double jd = SolarLongitudeMoment(SolarTermDegrees(k), SolarTermEstimate(k));
        EXPECT_EQ(JstMinutes(jd), kSolarTermMinutes[i]) << k;
    }
    for (std::size_t i = 1; i < kNewMoonMinutes.size(); ++i) {
        const long long gap = kNewMoonMinutes[i] - kNewMoonMinutes[i - 1];
        EXPECT_TRUE(gap > 29 * 1440 + 4 * 60 && gap < 29 * 1440 + 20 * 60) << i; // 29.2..29.8 d
    }
}

// Published moments (国立天文台), to the minute; the table may differ by one minute at most.
TEST(LunisolarMoments, AgreeWithPublishedMoments) {
    struct Case {
        long long published;
        long long computed;
    };
    const auto term = [](int k) {
        return JstMinutes(SolarLongitudeMoment(SolarTermDegrees(k), SolarTermEstimate(k)));
    };
    const auto newMoon = [](int k) { return JstMinutes(NewMoonMoment(NewMoonEstimate(k))); };
    const Case cases[] = {
        {Jst(DaysFrom1970(2000, 3, 20), 16, 35), term(0)},           // 春分 2000
        {Jst(DaysFrom1970(2021, 2, 3), 23, 59), term(24 * 21 - 3)},  // 立春 2021
        {Jst(DaysFrom1970(2025, 12, 22), 0, 3), term(24 * 25 + 18)}, // 冬至 2025
        {Jst(DaysFrom1970(2000, 1, 7), 3, 14), newMoon(0)},
        {Jst(DaysFrom1970(2012, 5, 21), 8, 47), newMoon(153)}, // the annular eclipse
        {Jst(DaysFrom1970(2027, 2, 7), 0, 56), newMoon(335)},
    };
    for (const Case& c : cases) {
        EXPECT_LE(std::llabs(c.computed - c.published), 1) << c.published;
    }
}
