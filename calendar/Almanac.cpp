/*
 * Computes almanac entries for a whole month at once or for a single day. The month path takes 旧暦
 * dates, 干支 and solar terms from the cells of a grid already built for that month and asks for 雑節,
 * phases and ages in batches; the single-day path looks everything up by day number. Both finish
 * in SetCycleParts, so the cycle-based values are reckoned the same way. Years outside 1970..2050
 * yield empty entries.
 */
#include "calendar/Almanac.h"

#include "calendar/Choku.h"
#include "calendar/DayNumber.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "calendar/Shuku.h"

#include <span>

namespace tavrene {

namespace {

// The years the moment tables hold every rule for.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2050;

// The parts of a day that go by its 節月, its 干支 and its 旧暦 date.
void SetCycleParts(AlmanacDay& day, int dayNumber, int setsuMonth, int sexagenaryIndex,
                   const LunarDate& lunar) {
    day.senjitsu = SenjitsuOf(setsuMonth, sexagenaryIndex, lunar);
    day.setsuMonth = static_cast<std::int8_t>(setsuMonth);
    day.choku = static_cast<std::int8_t>(ChokuIndex(setsuMonth, sexagenaryIndex));
    day.shuku = static_cast<std::int8_t>(ShukuIndex(dayNumber));
}

} // namespace

void BuildAlmanacMonth(AlmanacMonth& almanac, const MonthGrid& grid, int year, int month,
                       const AlmanacRules& rules) {
    // The caller may pass the same object again, so old entries are cleared first; days past the
    // month's end, and every day of a year out of range, stay empty.
    almanac.days.fill(AlmanacDay{});
    almanac.daysInMonth = grid.daysInMonth;
    if (year < kFirstYear || year > kLastYear) {
        return;
    }
    const int first = DayNumber(year, month, 1);
    const auto count = static_cast<std::size_t>(grid.daysInMonth);
    std::array<ZassetsuSet, 31> zassetsu;
    std::array<MoonPhaseTime, 31> phases;
    std::array<std::int16_t, 31> ages;
    ZassetsuOfDays(first, std::span(zassetsu).first(count), rules.shanichiTie);
    MoonPhasesOfDays(first, std::span(phases).first(count));
    NoonMoonAgesOfDays(first, std::span(ages).first(count));
    // The term in effect on the 1st seeds the 節月; the loop then updates it before filling a day,
    // so the day a term falls on already counts under it.
    int setsuMonth = SetsuMonthOf(SolarTermInEffect(first).index);
    // firstWeekday counts from 1: a value of 7 puts the 1st in cell 6.
    const int firstCell = grid.firstWeekday - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const DayCell& cell = grid.cells[static_cast<std::size_t>(firstCell) + i];
        if (cell.solarTermIndex >= 0) {
            setsuMonth = SetsuMonthOf(cell.solarTermIndex);
        }
        AlmanacDay& day = almanac.days[i];
        day.zassetsu = zassetsu[i];
        day.moonPhase = phases[i];
        day.noonMoonAgeTenths = ages[i];
        SetCycleParts(day, first + static_cast<int>(i), setsuMonth, cell.sexagenaryIndex,
                      {cell.lunarMonth, cell.lunarLeap != 0, cell.lunarDay});
    }
}

AlmanacDay AlmanacDayOf(int dayNumber, const AlmanacRules& rules) {
    const int year = YearOfDayNumber(dayNumber);
    if (year < kFirstYear || year > kLastYear) {
        return {};
    }
    AlmanacDay day;
    day.zassetsu = ZassetsuOn(dayNumber, rules.shanichiTie);
    day.moonPhase = MoonPhaseOn(dayNumber);
    day.noonMoonAgeTenths = static_cast<std::int16_t>(NoonMoonAgeTenths(dayNumber));
    SetCycleParts(day, dayNumber, SetsuMonthOf(SolarTermInEffect(dayNumber).index),
                  SexagenaryIndexOfDay(dayNumber), LunarDateOf(dayNumber));
    return day;
}

} // namespace tavrene
