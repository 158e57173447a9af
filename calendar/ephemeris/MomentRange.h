#pragma once
// Which new moons and solar terms the generated table holds, and where the search for each
// starts. Shared by the generator and the test that re-derives its entries.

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

} // namespace tavrene
