#pragma once
// The moment of a day's 二十四節気 at JST, to the minute, as the national almanac publishes it.

#include <cstdint>

namespace tavrene {

struct SolarTermTime {
    std::int8_t index = -1;        // 0..23 into SolarTermNames, -1 for none that day
    std::int16_t minuteOfDay = -1; // JST, 0..1439
};

// The solar term reached during a day number, and its moment rounded to the nearest minute,
// but never past the day's last minute: the day is the one holding the moment, by the rule of
// the 旧暦 and the page.
SolarTermTime SolarTermTimeOn(int dayNumber);

} // namespace tavrene
