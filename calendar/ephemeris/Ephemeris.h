#pragma once
// New moons and the sun's apparent longitude from libnova (VSOP87 for the sun, ELP 2000-82B
// for the moon). Used at build time to make the lunisolar moment table, and by its test.

namespace tavrene {

// Julian days: jd in Universal Time, jde in Terrestrial Time.

// TT - UT in seconds for a Julian day in UT, 1960..2060: the NASA (Espenak and Meeus)
// polynomials. libnova's own figure runs away after 2010 (over a minute too large by 2020).
double DeltaTSeconds(double jd);

// The sun's apparent geocentric longitude, referred to the true equinox of date, in degrees
// 0 <= L < 360.
double SolarApparentLongitude(double jde);

// Apparent longitude of the moon minus that of the sun, in degrees -180 < d <= 180.
double LunarElongation(double jde);

// The moment (jd, UT) the sun's apparent longitude reaches degrees, the one nearest to the
// estimate, which must be within ten days of it.
double SolarLongitudeMoment(double degrees, double estimateJd);

// The moment (jd, UT) nearest to the estimate (within ten days) at which the elongation is
// quarter * 90 degrees: 0 new moon, 1 first quarter, 2 full moon, 3 last quarter.
double LunarPhaseMoment(int quarter, double estimateJd);

// The moment (jd, UT) of the new moon nearest to the estimate (within ten days).
double NewMoonMoment(double estimateJd);

// Whole minutes since 1 January 1970 00:00 JST (UTC+9), rounded down, for a jd in UT.
long long JstMinutes(double jd);

// Whole seconds since 1 January 1970 00:00 JST, rounded down, for a jd in UT.
long long JstSeconds(double jd);

} // namespace tavrene
