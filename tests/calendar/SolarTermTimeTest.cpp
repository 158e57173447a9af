// The moment of a day's 二十四節気, rounded to the nearest minute within its day.

#include "calendar/SolarTermTime.h"
#include "calendar/DayNumber.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/LunisolarMoments.h"
#include "calendar/ephemeris/Ephemeris.h"
#include "calendar/ephemeris/MomentRange.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrene;

// Published moments (国立天文台 暦要項), JST to the minute; the library may stray from them by a
// minute at most.
TEST(SolarTermTime, AgreesWithPublishedMoments) {
    const struct {
        int year, month, day, index, hour, minute;
    } rows[] = {
        {2000, 3, 20, 0, 16, 35},   // 春分
        {2021, 2, 3, 21, 23, 59},   // 立春
        {2024, 6, 21, 6, 5, 51},    // 夏至
        {2024, 12, 21, 18, 18, 21}, // 冬至
        {2025, 12, 22, 18, 0, 3},   // 冬至
    };
    for (const auto& r : rows) {
        const SolarTermTime time = SolarTermTimeOn(DayNumber(r.year, r.month, r.day));
        EXPECT_EQ(time.index, r.index) << r.year << "-" << r.month;
        EXPECT_NEAR(time.minuteOfDay, r.hour * 60 + r.minute, 1) << r.year << "-" << r.month;
    }
    EXPECT_EQ(SolarTermTimeOn(DayNumber(2024, 12, 20)).index, -1);
    EXPECT_EQ(SolarTermTimeOn(DayNumber(2024, 12, 20)).minuteOfDay, -1);
}

// Every term of the table against the library's moment to the second: the nearest minute,
// halves up, held within the day the term falls on.
TEST(SolarTermTime, IsTheLibrarysMomentRoundedToTheNearestMinuteWithinItsDay) {
    const int firstDay = DayNumber(1970, 1, 1);
    int rounded = 0;
    for (int k = kFirstSolarTermK; k <= kLastSolarTermK; k += 7) {
        const double jd = SolarLongitudeMoment(SolarTermDegrees(k), SolarTermEstimate(k));
        const long long seconds = JstSeconds(jd);
        const int day = firstDay + static_cast<int>(seconds / 86400);
        if (seconds < 0 || day > DayNumber(2050, 12, 31)) {
            continue;
        }
        const int secondOfDay = static_cast<int>(seconds % 86400);
        const SolarTermTime time = SolarTermTimeOn(day);
        EXPECT_EQ(time.index, ((SolarTermDegrees(k) / 15) % 24)) << k;
        EXPECT_EQ(time.minuteOfDay, std::min((secondOfDay + 30) / 60, 1439)) << k;
        rounded += secondOfDay % 60 >= 30 ? 1 : 0;
    }
    EXPECT_GT(rounded, 0); // the sample holds moments that round up
}
