#pragma once
// The moon's four principal phases at JST to the minute, and each day's 正午月齢, for the days of
// 1970..2050, from a table made at build time (AlmanacTableGenerator).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavrene {

// The phase at the moments the moon's apparent longitude less the sun's is 0, 90, 180 and 270
// degrees: 0 新月 (朔), 1 上弦, 2 満月 (望), 3 下弦.
inline constexpr int kMoonPhaseCount = 4;
extern const std::array<std::u16string_view, kMoonPhaseCount> MoonPhaseNames;

struct MoonPhaseTime {
    std::int8_t phase = -1;        // 0..3, -1 for none that day
    std::int16_t minuteOfDay = -1; // JST, 0..1439
};

// The phase whose moment falls in each day from firstDay on, if one does (never two: they are
// six days apart at the least). Its minute is the moment rounded to the nearest minute, as the
// national almanac prints it, but never past the day's last minute: the day is the one holding
// the moment, by the rule of the 二十四節気 and the 旧暦.
void MoonPhasesOfDays(int firstDay, std::span<MoonPhaseTime> phases);

MoonPhaseTime MoonPhaseOn(int dayNumber);

// The 正午月齢 of each day from firstDay on, in tenths of a day: the time from the last new
// moon at or before 12:00 JST to 12:00 JST, rounded to the nearest tenth with halves up, as
// almanacs print it (a new moon at 01:12 gives 0.5 that noon, one at 01:13 gives 0.4). -1
// outside the table.
void NoonMoonAgesOfDays(int firstDay, std::span<std::int16_t> tenths);

int NoonMoonAgeTenths(int dayNumber);

} // namespace tavrene
