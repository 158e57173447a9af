#pragma once
// A month built the way the main window builds it, and what the renderers read of it.

#include "calendar/MonthGrid.h"
#include "render/PageRenderer.h"

namespace tavrene::test {

struct BuiltMonth {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac; // by the default rules; shown only where a test turns its layers on
    int year;
    int month;

    BuiltMonth(int year, int month);
    // What the renderers read, with the almanac's layers off; no today's outline unless asked
    // for.
    PageSource Source(bool showEto, int todayDay = 0) const;
    // Everything on: the sexagenary names, 六曜, 二十四節気 and every layer of the almanac.
    PageSource FullSource() const;
    // Row and column of a day of the month.
    int Row(int day) const { return (grid.firstWeekday - 2 + day) / 7; }
    int Column(int day) const { return (grid.firstWeekday - 2 + day) % 7; }
};

} // namespace tavrene::test
