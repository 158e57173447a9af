// The almanac's generated moments: the moon's phases against a second reckoning through other
// libnova routines, its new moons against the lunisolar table's, and the sun at the 雑節's
// longitudes on the days the table names.

#include "calendar/MomentTables.h"
#include "calendar/ephemeris/Ephemeris.h"
#include "calendar/ephemeris/MomentRange.h"

#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/solar.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace tavrene;

namespace {

constexpr double kJstEpochJd = 2440587.5 - 9.0 / 24.0; // 1970-01-01 00:00 JST, UT

double Wrap180(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r > 180.0 ? r - 360.0 : (r <= -180.0 ? r + 360.0 : r);
}

// Moon less sun from libnova's ecliptic positions of the two, both on the ecliptic of J2000:
// its sun carries the nutation but no aberration (the apparent sun is 20.5" behind it), its
// moon neither (the moon's own aberration is under a second of arc).
double Elongation(double jde) {
    ln_lnlat_posn moon{};
    ln_lnlat_posn sun{};
    ln_helio_posn earth{};
    ln_nutation nutation{};
    ln_get_lunar_ecl_coords(jde, &moon, 0.0);
    ln_get_solar_ecl_coords(jde, &sun);
    ln_get_earth_helio_coords(jde, &earth);
    ln_get_nutation(jde, &nutation);
    const double apparentSun = sun.lng - 20.4898 / 3600.0 / earth.R;
    return Wrap180(moon.lng + nutation.longitude - apparentSun);
}

// The moment (seconds since 1970-01-01 00:00 JST) the elongation reaches degrees, by
// bisection inside the 40 minutes around a guess. ΔT as the generator takes it.
double PhaseSecondsNear(double degrees, double guessSeconds) {
    const double guessJd = kJstEpochJd + guessSeconds / 86400.0;
    const double deltaT = DeltaTSeconds(guessJd) / 86400.0;
    double low = guessJd + deltaT - 20.0 / 1440.0;
    double high = guessJd + deltaT + 20.0 / 1440.0;
    for (int i = 0; i < 24; ++i) {
        const double middle = (low + high) / 2.0;
        (Wrap180(Elongation(middle) - degrees) < 0 ? low : high) = middle;
    }
    return ((low + high) / 2.0 - deltaT - kJstEpochJd) * 86400.0;
}

// The jde at the start of a JST day.
double DayStartJde(int dayNumber) {
    const double jd = kJstEpochJd + (dayNumber - kMomentEpochDay);
    return jd + DeltaTSeconds(jd) / 86400.0;
}

} // namespace

// The two reckonings share the lunar series and ΔT: they agree far closer than the minute
// the almanac prints.
TEST(AlmanacMoments, PhasesAgreeWithASecondReckoning) {
    for (std::size_t entry = 3; entry < kMoonPhaseSeconds.size(); entry += 97) {
        const double degrees = 90.0 * static_cast<double>(entry % 4);
        const double table = static_cast<double>(kMoonPhaseSeconds[entry]);
        EXPECT_NEAR(PhaseSecondsNear(degrees, table), table, 10.0) << entry;
    }
}

TEST(AlmanacMoments, NewMoonsAreTheLunisolarTables) {
    ASSERT_EQ(kMoonPhaseSeconds.size(), 4 * kNewMoonMinutes.size());
    for (std::size_t i = 0; i < kNewMoonMinutes.size(); ++i) {
        const std::int64_t seconds = kMoonPhaseSeconds[4 * i] - kNewMoonMinutes[i] * 60LL;
        ASSERT_TRUE(seconds >= 0 && seconds < 60) << i;
        for (std::size_t phase = 1; phase < 4; ++phase) {
            ASSERT_GT(kMoonPhaseSeconds[4 * i + phase], kMoonPhaseSeconds[4 * i + phase - 1]) << i;
        }
        if (i + 1 < kNewMoonMinutes.size()) {
            ASSERT_LT(kMoonPhaseSeconds[4 * i + 3], kMoonPhaseSeconds[4 * i + 4]) << i;
        }
    }
}

// Every entry: the sun passes the longitude during the JST day the table gives; a sample is
// re-derived to the minute.
TEST(AlmanacMoments, SunLongitudesFallOnTheirDays) {
    ASSERT_EQ(kSunLongitudeMinutes.size(),
              kAlmanacSunDegrees.size() * (kLastAlmanacYear - kFirstAlmanacYear + 1));
    for (std::size_t entry = 0; entry < kSunLongitudeMinutes.size(); ++entry) {
        const int degrees = kSunLongitudeDegrees[entry % kSunLongitudeDegrees.size()];
        const int year =
            kFirstSunLongitudeYear + static_cast<int>(entry / kSunLongitudeDegrees.size());
        const int day = JstDayOfMinute(kSunLongitudeMinutes[entry]);
        SCOPED_TRACE(::testing::Message() << year << ' ' << degrees);
        ASSERT_EQ(YearOfDayNumber(day), year);
        EXPECT_LT(Wrap180(SolarApparentLongitude(DayStartJde(day)) - degrees), 0.0);
        EXPECT_GE(Wrap180(SolarApparentLongitude(DayStartJde(day + 1)) - degrees), 0.0);
        if (entry % 37 == 0) {
            EXPECT_EQ(JstMinutes(SolarLongitudeMoment(degrees, SunDegreesEstimate(year, degrees))),
                      kSunLongitudeMinutes[entry]);
        }
    }
}
