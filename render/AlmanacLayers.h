#pragma once
// Which parts of the almanac the page shows, and the almanac of the shown month they are read
// from.

#include "calendar/Almanac.h"
#include "settings/AppSettings.h"

namespace tavrene {

struct AlmanacLayers {
    bool zassetsu = false;    // 雑節 names
    bool moon = false;        // the moon's phases, and 正午月齢 in the tips
    SenjitsuSet senjitsu = 0; // the kinds of 選日 whose labels are shown; none when 0
    bool chokuShuku = false;  // 十二直 and 二十八宿
    constexpr bool Any() const { return zassetsu || moon || senjitsu != 0 || chokuShuku; }
    friend bool operator==(const AlmanacLayers&, const AlmanacLayers&) = default;
};

// What the options ask the page to show, and how they reckon.
AlmanacLayers AlmanacLayersOf(const AppOptions& options);
AlmanacRules AlmanacRulesOf(const AppOptions& options);

// Builds the month's almanac when layers shows any of it; empties it otherwise, which costs
// nothing. The grid is BuildMonth's of the same year and month.
void BuildShownAlmanac(AlmanacMonth& almanac, const MonthGrid& grid, int year, int month,
                       const AlmanacLayers& layers, const AlmanacRules& rules);

} // namespace tavrene
