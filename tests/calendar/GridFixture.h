#pragma once
// Builds a month the way the main window does: patch the equinox rows, then build.

#include "calendar/MonthGrid.h"

namespace tavrene::test {

struct BuiltMonth {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;

    BuiltMonth(int year, int month) {
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, month);
    }
    const DayCell& Day(int day) const { return grid.cells[grid.firstWeekday - 2 + day]; }
    // The holiday row of a day, -1 for none.
    int Holiday(int day) const { return Day(day).holidayIndex; }
};

} // namespace tavrene::test
