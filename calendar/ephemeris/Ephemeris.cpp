#include "calendar/ephemeris/Ephemeris.h"

#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>

#include <cmath>

namespace tavrene {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kArcsecond = 1.0 / 3600.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadian = 180.0 / kPi;
// Mean synodic month and mean motion of the sun, for the search steps.
constexpr double kSynodicMonth = 29.530588853;
constexpr double kSolarDegreesPerDay = 360.0 / 365.2422;
// The 1970-01-01 00:00 JST instant as a jd in UT.
constexpr double kJstEpochJd = 2440587.5 - 9.0 / 24.0;

double Wrap360(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

double Wrap180(double degrees) {
    const double r = Wrap360(degrees);
    return r > 180.0 ? r - 360.0 : r;
}

// libnova gives both bodies on the ecliptic and equinox of J2000; the sun's terms are reckoned
// from the equinox of date, so carry a longitude forward (Meeus, Astronomical Algorithms,
// 21.5, from J2000).
double PrecessFromJ2000(double lambda, double beta, double jde) {
    const double t = (jde - kJ2000) / 36525.0;
    const double eta = ((47.0029 - 0.03302 * t + 0.000060 * t * t) * t) * kArcsecond / kRadian;
    const double pi = (174.876384 - 869.8089 * kArcsecond * t + 0.03536 * kArcsecond * t * t);
    const double p = ((5029.0966 + 1.11113 * t - 0.000006 * t * t) * t) * kArcsecond;
    const double l = lambda / kRadian;
    const double b = beta / kRadian;
    const double arg = pi / kRadian - l;
    const double a = std::cos(eta) * std::cos(b) * std::sin(arg) - std::sin(eta) * std::sin(b);
    const double bb = std::cos(b) * std::cos(arg);
    return Wrap360(p + pi - std::atan2(a, bb) * kRadian);
}

double NutationInLongitude(double jde) {
    ln_nutation nutation{};
    ln_get_nutation(jde, &nutation);
    return nutation.longitude;
}

} // namespace

double DeltaTSeconds(double jd) {
    const double y = 2000.0 + (jd - kJ2000) / 365.25;
    if (y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    if (y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    const double t = y - 2000.0;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
}

double SolarApparentLongitude(double jde) {
    ln_helio_posn earth{};
    ln_get_earth_helio_coords(jde, &earth);
    // Geocentric sun: opposite the heliocentric earth.
    const double lambda = PrecessFromJ2000(earth.L + 180.0, -earth.B, jde);
    const double fk5 = -0.09033 * kArcsecond;
    const double aberration = -20.4898 * kArcsecond / earth.R;
    return Wrap360(lambda + fk5 + NutationInLongitude(jde) + aberration);
}

double LunarElongation(double jde) {
    ln_lnlat_posn moon{};
    ln_get_lunar_ecl_coords(jde, &moon, 0.0);
    ln_helio_posn earth{};
    ln_get_earth_helio_coords(jde, &earth);
    // Both on the J2000 frame, so precession and nutation cancel; only the sun's aberration
    // (the moon's is under a second of time) separates apparent from geometric.
    const double aberration = -20.4898 * kArcsecond / earth.R;
    return Wrap180(moon.lng - (earth.L + 180.0 + aberration));
}

namespace {

// Secant steps on f(jde) = 0 from jde; f rises by roughly slope degrees a day. One evaluation a
// step: the lunar series is the costly part of the build.
template <typename F> double SolveNear(F f, double jde, double slope) {
    double previous = jde;
    double previousValue = f(jde);
    double current = jde - previousValue / slope;
    for (int i = 0; i < 50; ++i) {
        const double value = f(current);
        if (value == previousValue) {
            break;
        }
        const double next = current - value * (current - previous) / (value - previousValue);
        previous = current;
        previousValue = value;
        current = next;
        if (std::fabs(current - previous) < 1e-7) { // under 0.01 s
            break;
        }
    }
    return current;
}

double UtFromTt(double jde) {
    const double guess = jde - DeltaTSeconds(jde) / 86400.0;
    return jde - DeltaTSeconds(guess) / 86400.0;
}

} // namespace

double SolarLongitudeMoment(double degrees, double estimateJd) {
    const double jde =
        SolveNear([degrees](double t) { return Wrap180(SolarApparentLongitude(t) - degrees); },
                  estimateJd + DeltaTSeconds(estimateJd) / 86400.0, kSolarDegreesPerDay);
    return UtFromTt(jde);
}

double LunarPhaseMoment(int quarter, double estimateJd) {
    const double degrees = 90.0 * quarter;
    const double jde =
        SolveNear([degrees](double t) { return Wrap180(LunarElongation(t) - degrees); },
                  estimateJd + DeltaTSeconds(estimateJd) / 86400.0, 360.0 / kSynodicMonth);
    return UtFromTt(jde);
}

double NewMoonMoment(double estimateJd) {
    return LunarPhaseMoment(0, estimateJd);
}

long long JstMinutes(double jd) {
    return static_cast<long long>(std::floor((jd - kJstEpochJd) * 1440.0));
}

long long JstSeconds(double jd) {
    return static_cast<long long>(std::floor((jd - kJstEpochJd) * 86400.0));
}

} // namespace tavrene
