#include "calendar/SubstituteHolidays.h"

#include "calendar/Colors.h"

namespace tavrene {

namespace {

constexpr std::int32_t kNamedSunday = kNamedHolidayFlag | 1;

bool IsNamed(const DayCell& cell) {
    return (cell.flags & kNamedHolidayFlag) != 0;
}

void Mark(DayCell& cell, int row) {
    cell.color = kColorRed;
    cell.holidayIndex = row;
}

// The Act on National Holidays as amended: substitute days from 12 April 1973, citizens'
// holidays from 27 December 1985, and substitutes after a run of holidays from 2007.
bool SubstituteLawApplies(int year, int month, int day) {
    return year > 1973 || (year == 1973 && (month > 4 || (month == 4 && day >= 12)));
}

bool CitizensLawApplies(int year, int month, int day) {
    return year > 1985 || (year == 1985 && month == 12 && day >= 27);
}

} // namespace

void ApplySubstituteHolidays(MonthGrid& grid, int year, int month) {
    auto& cells = grid.cells;
    for (int i = 0; i < kGridCells; ++i) {
        const DayCell& cell = cells[i];
        if (!cell.inUse) {
            continue;
        }
        // A: the day after a named Sunday. The next cell must be a day of this month; a cell
        // outside the month stays blank whatever the table says.
        if (SubstituteLawApplies(year, month, cell.day) && i <= 40 && cell.flags == kNamedSunday &&
            cells[i + 1].inUse && cells[i + 1].holidayIndex < 0) {
            Mark(cells[i + 1], kSubstituteHolidayRow);
        }
        // B: an unnamed day between two named days.
        if (CitizensLawApplies(year, month, cell.day) && i >= 1 && i <= 40 &&
            IsNamed(cells[i - 1]) && !IsNamed(cell) && IsNamed(cells[i + 1]) &&
            (cell.holidayIndex < 0 || cell.holidayIndex == kSubstituteHolidayRow)) {
            Mark(cells[i], kCitizensHolidayRow);
        }
        // C: after three named days that include a Sunday, the next weekday that is no holiday.
        if (year >= 2007 && i >= 2 && i <= 40 && IsNamed(cells[i - 2]) && IsNamed(cells[i - 1]) &&
            IsNamed(cell) &&
            (cells[i - 2].flags == kNamedSunday || cells[i - 1].flags == kNamedSunday ||
             cell.flags == kNamedSunday) &&
            cells[i + 1].flags > 1 && cells[i + 1].holidayIndex < 0) {
            Mark(cells[i + 1], kSubstituteHolidayRow);
        }
    }
}

} // namespace tavrene
