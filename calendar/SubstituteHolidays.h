#pragma once

#include "calendar/MonthGrid.h"

namespace tavrene {

// Marks the substitute holidays (振替休日) and citizens' holidays (国民の休日) that follow from
// the named holidays of a filled grid. Writes only color and holidayIndex.
void ApplySubstituteHolidays(MonthGrid& grid, int year, int month);

} // namespace tavrene
