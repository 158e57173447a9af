#pragma once
// Everything the almanac says of a day: its 雑節, the moon's phase and 正午月齢, its 選日, 十二直
// and 二十八宿. For a whole month alongside the month grid, or for one day.

#include "calendar/MonthGrid.h"
#include "calendar/MoonPhase.h"
#include "calendar/Senjitsu.h"
#include "calendar/Zassetsu.h"

#include <array>
#include <cstdint>

namespace tavrene {

// Where almanacs differ, which way to reckon.
struct AlmanacRules {
    ShanichiTie shanichiTie = ShanichiTie::ByEquinoxMoment;
};

// One day; the empty value for a day outside 1970..2050.
struct AlmanacDay {
    ZassetsuSet zassetsu = 0;            // bits by Zassetsu
    SenjitsuSet senjitsu = 0;            // bits by Senjitsu
    MoonPhaseTime moonPhase;             // phase -1 for none that day
    std::int16_t noonMoonAgeTenths = -1; // 正午月齢 × 10
    std::int8_t setsuMonth = 0;          // 節月 1..12
    std::int8_t choku = -1;              // 0..11 into ChokuNames
    std::int8_t shuku = -1;              // 0..27 into ShukuNames
};

struct AlmanacMonth {
    std::array<AlmanacDay, 31> days{}; // index = day of the month - 1
    std::int32_t daysInMonth = 0;
};

// Fills the days of year 1970..2050, month 1..12 from the grid BuildMonth made for that month
// (its 干支, 旧暦 dates and 二十四節気). Allocates nothing.
void BuildAlmanacMonth(AlmanacMonth& almanac, const MonthGrid& grid, int year, int month,
                       const AlmanacRules& rules);

// One day number, from the model's own look-ups.
AlmanacDay AlmanacDayOf(int dayNumber, const AlmanacRules& rules);

} // namespace tavrene
