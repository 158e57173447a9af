#include "calendar/MonthGrid.h"

#include "calendar/Colors.h"
#include "calendar/DayNumber.h"
#include "calendar/EraText.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "calendar/SubstituteHolidays.h"

namespace tavrene {

namespace {

// Every operand is positive for the years 1970..2050, so % is a true modulo here.
int YearSexagenaryIndex(int year) {
    return (year - 4) % 60;
} // 1984 is 甲子

// Every calendar month is one step: January 1970 is 13, February 1984 is 2.
int MonthSexagenaryIndex(int year, int month) {
    return (12 * year + month - 23628) % 60;
}

std::int32_t DayColor(int column, int holiday) {
    if (column == 0 || holiday >= 0) {
        return kColorRed;
    }
    return column == 6 ? kColorBlue : kColorBlack;
}

} // namespace

void ClearMonthGrid(MonthGrid& grid) {
    grid.cells.fill(DayCell{});
}

void FillMonthGrid(MonthGrid& grid, const HolidayTable& table, int year, int month) {
    ClearMonthGrid(grid);
    const int firstColumn = grid.firstWeekday - 1; // 0..6
    int day = 1;                                   // next day to place
    int occurrence = 0;                            // rows visited so far
    int sexagenary = grid.firstDaySexagenaryIndex;
    for (int row = 0; row < kGridRows && day <= grid.daysInMonth; ++row) {
        // The count rises at the column of the 1st, so day k always has occurrence (k-1)/7+1.
        for (int column = 0; column < kGridColumns; ++column) {
            if (column == firstColumn) {
                ++occurrence;
            }
            if ((row == 0 && column < firstColumn) || day > grid.daysInMonth) {
                continue;
            }
            DayCell& cell = grid.cells[row * kGridColumns + column];
            const int holiday = FindHoliday(table, year, month, day, occurrence, column);
            cell.inUse = 1;
            cell.holidayIndex = holiday;
            cell.color = DayColor(column, holiday);
            cell.flags = (holiday >= 0 ? kNamedHolidayFlag : 0) | (column + 1);
            cell.day = day;
            cell.sexagenaryIndex = sexagenary;
            sexagenary = sexagenary == 59 ? 0 : sexagenary + 1;
            ++day;
        }
    }
    grid.rowCount = occurrence;
}

void FillLunisolarDays(MonthGrid& grid, int year, int month) {
    // The moment table covers the displayable years with a margin, and no further.
    if (year < 1970 || year > 2050) {
        return;
    }
    const int first = DayNumber(year, month, 1);
    const LunarMonthStart* lunar = FindLunarMonth(first);
    if (lunar == nullptr) {
        return;
    }
    SolarTermDay term = NextSolarTermFrom(first);
    const int firstCell = grid.firstWeekday - 1;
    for (int day = 1; day <= grid.daysInMonth; ++day) {
        const int number = first + day - 1;
        // Months are consecutive entries, so the next one starts where this one ends.
        if (number >= (lunar + 1)->firstDay) {
            ++lunar;
        }
        if (term.day >= 0 && term.day < number) {
            term = NextSolarTermFrom(number);
        }
        DayCell& cell = grid.cells[static_cast<std::size_t>(firstCell + day - 1)];
        const LunarDate date{lunar->number, lunar->leap != 0, number - lunar->firstDay + 1};
        cell.lunarMonth = static_cast<std::int8_t>(date.month);
        cell.lunarLeap = lunar->leap;
        cell.lunarDay = static_cast<std::int8_t>(date.day);
        cell.rokuyoIndex = static_cast<std::int8_t>(RokuyoIndex(date));
        cell.solarTermIndex = static_cast<std::int8_t>(term.day == number ? term.index : -1);
    }
}

void BuildMonth(MonthGrid& grid, const HolidayTable& table, int year, int month) {
    grid.year = year;
    grid.month = month;
    grid.firstWeekday = WeekdayNumber(year, month, 1);
    grid.daysInMonth = DaysInMonth(year, month);
    grid.firstDaySexagenaryIndex = SexagenaryIndexOfDay(DayNumber(year, month, 1));
    grid.yearSexagenaryIndex = YearSexagenaryIndex(year);
    grid.monthSexagenaryIndex = MonthSexagenaryIndex(year, month);
    FillMonthGrid(grid, table, year, month);
    ApplySubstituteHolidays(grid, year, month);
    FillLunisolarDays(grid, year, month);
    grid.eraText = MakeEraText(year);
}

} // namespace tavrene
