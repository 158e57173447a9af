#include "calendar/Almanac.h"

#include "calendar/Choku.h"
#include "calendar/DayNumber.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "calendar/Shuku.h"

namespace tavrene {

namespace {

// The years the moment tables hold every rule for.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2050;

AlmanacDay MakeAlmanacDay(int dayNumber, int setsuMonth, int sexagenaryIndex,
                          const LunarDate& lunar, const AlmanacRules& rules) {
    AlmanacDay day;
    day.zassetsu = ZassetsuOn(dayNumber, rules.shanichiTie);
    day.senjitsu = SenjitsuOf(setsuMonth, sexagenaryIndex, lunar);
    day.moonPhase = MoonPhaseOn(dayNumber);
    day.noonMoonAgeTenths = static_cast<std::int16_t>(NoonMoonAgeTenths(dayNumber));
    day.setsuMonth = static_cast<std::int8_t>(setsuMonth);
    day.choku = static_cast<std::int8_t>(ChokuIndex(setsuMonth, sexagenaryIndex));
    day.shuku = static_cast<std::int8_t>(ShukuIndex(dayNumber));
    return day;
}

} // namespace

void BuildAlmanacMonth(AlmanacMonth& almanac, const MonthGrid& grid, int year, int month,
                       const AlmanacRules& rules) {
    almanac.days.fill(AlmanacDay{});
    almanac.daysInMonth = grid.daysInMonth;
    if (year < kFirstYear || year > kLastYear) {
        return;
    }
    const int first = DayNumber(year, month, 1);
    int setsuMonth = SetsuMonthOf(SolarTermInEffect(first).index);
    const int firstCell = grid.firstWeekday - 1;
    for (int day = 1; day <= grid.daysInMonth; ++day) {
        const DayCell& cell = grid.cells[static_cast<std::size_t>(firstCell + day - 1)];
        if (cell.solarTermIndex >= 0) {
            setsuMonth = SetsuMonthOf(cell.solarTermIndex);
        }
        const LunarDate lunar{cell.lunarMonth, cell.lunarLeap != 0, cell.lunarDay};
        almanac.days[static_cast<std::size_t>(day - 1)] =
            MakeAlmanacDay(first + day - 1, setsuMonth, cell.sexagenaryIndex, lunar, rules);
    }
}

AlmanacDay AlmanacDayOf(int dayNumber, const AlmanacRules& rules) {
    const int year = YearOfDayNumber(dayNumber);
    if (year < kFirstYear || year > kLastYear) {
        return {};
    }
    return MakeAlmanacDay(dayNumber, SetsuMonthOf(SolarTermInEffect(dayNumber).index),
                          SexagenaryIndexOfDay(dayNumber), LunarDateOf(dayNumber), rules);
}

} // namespace tavrene
