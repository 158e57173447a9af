#pragma once
// Which new moons, quarters and solar longitudes the generated tables hold, and where the
// search for each starts. Shared by the generators and the tests that re-derive their entries.

#include <array>

namespace tavrene {

// Mean lunation number k counts from the new moon of 6 January 2000, 18:14 UT.
inline constexpr double kNewMoonEpochJd = 2451550.26;
inline constexpr double kMeanSynodicMonth = 29.530588853;
inline constexpr int kFirstNewMoonK = -386; // October 1968
inline constexpr int kLastNewMoonK = 645;   // early 2052

// Solar term k is the sun at 15 k degrees past the March equinox of 2000 (20 March, 07:35 UT).
inline constexpr double kEquinoxEpochJd = 2451623.816;
inline constexpr double kTropicalYear = 365.2422;
inline constexpr int kFirstSolarTermK = -752; // the 240-degree term of November 1968
inline constexpr int kLastSolarTermK = 1249;  // early 2052

constexpr double NewMoonEstimate(int k) {
    return kNewMoonEpochJd + k * kMeanSynodicMonth;
}

constexpr int SolarTermDegrees(int k) {
    return ((k % 24 + 24) % 24) * 15;
}

constexpr double SolarTermEstimate(int k) {
    return kEquinoxEpochJd + k * kTropicalYear / 24.0;
}

// The four phases of lunation k: 0 its new moon, 1 first quarter, 2 full moon, 3 last quarter.
constexpr double MoonPhaseEstimate(int k, int phase) {
    return NewMoonEstimate(k) + phase * kMeanSynodicMonth / 4.0;
}

// The sun's apparent longitudes the almanac needs besides the solar terms, each year of
// 1970..2050, in the order they fall from January.
inline constexpr int kFirstAlmanacYear = 1970;
inline constexpr int kLastAlmanacYear = 2050;
inline constexpr std::array<int, 6> kAlmanacSunDegrees{297, 27, 80, 100, 117, 207};

// Longitudes past 270 degrees fall early in the year, before the March equinox.
constexpr double SunDegreesEstimate(int year, int degrees) {
    const int fromEquinox = degrees > 270 ? degrees - 360 : degrees;
    return kEquinoxEpochJd + ((year - 2000) + fromEquinox / 360.0) * kTropicalYear;
}

} // namespace tavrene
