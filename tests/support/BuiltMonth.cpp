/*
 * Builds one month's table, grid and almanac when constructed and hands them to the renderers as a
 * page source of pointers into this object. A source is therefore valid only while its month lives
 * and stays where it is.
 */
#include "BuiltMonth.h"

namespace tavrene::test {

BuiltMonth::BuiltMonth(int y, int m) : year(y), month(m) {
    // The order matters: the grid is built from the patched table, and the almanac from the
    // finished grid.
    PatchEquinoxRows(table, year);
    BuildMonth(grid, table, year, month);
    BuildAlmanacMonth(almanac, grid, year, month, AlmanacRules{});
}

PageSource BuiltMonth::Source(bool showEto, int todayDay) const {
    PageSource source;
    source.grid = &grid;
    source.table = &table;
    source.year = year;
    source.month = month;
    source.showEto = showEto;
    source.almanac = &almanac;
    if (todayDay > 0) {
        source.todayYear = year;
        source.todayMonth = month;
        source.todayDay = todayDay;
    } else {
        // Another month, so that no cell is today's.
        source.todayYear = year == 2000 ? 2001 : 2000;
        // December 2033 is given December 2000 as today, and a month of 2000 gets 2001, so the
        // years always differ.
        source.todayMonth = month;
        source.todayDay = 1;
    }
    return source;
}

} // namespace tavrene::test

namespace tavrene::test {

PageSource BuiltMonth::FullSource() const {
    PageSource source = Source(true);
    source.showRokuyo = true;
    source.showSekki = true;
    source.almanacLayers = AlmanacLayers{true, true, kAllSenjitsuKinds, true};
    return source;
}

} // namespace tavrene::test
