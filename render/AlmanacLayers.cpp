/*
 * Turns the page's options into the almanac layers to show and the rules to reckon by, and has the
 * month's almanac built only when some layer needs it.
 */
#include "render/AlmanacLayers.h"

namespace tavrene {

AlmanacLayers AlmanacLayersOf(const AppOptions& options) {
    AlmanacLayers layers;
    layers.zassetsu = options.ShowZassetsu != 0;
    layers.moon = options.ShowMoon != 0;
    // The switch wins over the chosen kinds, and bits outside the known kinds are dropped.
    layers.senjitsu = options.ShowSenjitsu != 0 ? options.SenjitsuKinds & kAllSenjitsuKinds : 0;
    layers.chokuShuku = options.ShowChoku != 0;
    return layers;
}

AlmanacRules AlmanacRulesOf(const AppOptions& options) {
    AlmanacRules rules;
    rules.shanichiTie =
        options.ShanichiEarlier != 0 ? ShanichiTie::Earlier : ShanichiTie::ByEquinoxMoment;
    return rules;
}

void BuildShownAlmanac(AlmanacMonth& almanac, const MonthGrid& grid, int year, int month,
                       const AlmanacLayers& layers, const AlmanacRules& rules) {
    if (layers.Any()) {
        BuildAlmanacMonth(almanac, grid, year, month, rules);
    } else {
        // Only the count is reset; the rest of almanac is left as it was.
        almanac.daysInMonth = 0;
    }
}

} // namespace tavrene
