#pragma once
// The displayed month as 42 day cells (six week rows, Sunday first) and its month-level values.

#include "calendar/HolidayTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrene {

inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 6;
inline constexpr int kGridCells = kGridColumns * kGridRows;

// flags: the weekday (1 = Sunday .. 7 = Saturday) in the low three bits, plus this bit
// when the holiday table itself names the day.
inline constexpr std::int32_t kNamedHolidayFlag = 8;

struct DayCell {
    std::int32_t day = 0;              // 1..31; 0 outside the month
    std::int32_t color = 0;            // 0x00BBGGRR of the number and the holiday name
    std::int32_t holidayIndex = -1;    // row of the holiday table, -1 for none
    std::int32_t sexagenaryIndex = -1; // 0..59, -1 outside the month
    std::int32_t flags = 0;            // weekday number | kNamedHolidayFlag
    std::uint8_t inUse = 0;            // 1 for a day of the displayed month
    std::int8_t lunarMonth = 0;        // 旧暦 month 1..12, 0 outside the month
    std::uint8_t lunarLeap = 0;        // 1 in a leap month (閏)
    std::int8_t lunarDay = 0;          // 旧暦 day 1..30, 0 outside the month
    std::int8_t rokuyoIndex = -1;      // 0..5 into RokuyoNames, -1 outside the month
    std::int8_t solarTermIndex = -1;   // 0..23 into SolarTermNames, -1 for none
};

struct MonthGrid {
    std::array<DayCell, kGridCells> cells{}; // index = row * 7 + column
    std::int32_t firstWeekday = 0;           // weekday number of the 1st
    std::int32_t daysInMonth = 0;            // 28..31
    std::int32_t firstDaySexagenaryIndex = 0;
    std::int32_t yearSexagenaryIndex = 0;
    std::int32_t monthSexagenaryIndex = 0;
    std::u16string eraText;
    std::int32_t rowCount = 0; // week rows holding days, 4..6
    std::int32_t year = 0;     // the month BuildMonth built
    std::int32_t month = 0;
};

// Rebuilds the whole grid for year 1970..2050 and month 1..12. The holiday table's equinox rows
// must already be patched for the year. Allocates nothing but the era text.
void BuildMonth(MonthGrid& grid, const HolidayTable& table, int year, int month);

// Clears and fills the 42 cells and sets rowCount, from firstWeekday, daysInMonth and
// firstDaySexagenaryIndex, which BuildMonth sets first.
void FillMonthGrid(MonthGrid& grid, const HolidayTable& table, int year, int month);

// Sets the 旧暦 date, 六曜 and 二十四節気 of every day cell that FillMonthGrid filled.
void FillLunisolarDays(MonthGrid& grid, int year, int month);

// Puts every cell in the outside state.
void ClearMonthGrid(MonthGrid& grid);

} // namespace tavrene
