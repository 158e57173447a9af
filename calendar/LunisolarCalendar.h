#pragma once
// The modern Japanese lunisolar calendar (旧暦), its 六曜 and the 二十四節気, at JST, for the
// days of 1970..2050. The astronomy is a table made at build time (LunisolarTableGenerator).

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrene {

struct LunarDate {
    int month = 0; // 1..12; 0 for a day outside the table
    bool leap = false;
    int day = 0; // 1..30
};

// A lunar month: the day number (DayNumber.h) of its first day, its number and leap flag.
struct LunarMonthStart {
    std::int32_t firstDay = 0;
    std::int8_t number = 0; // 1..12; 0 where the table's margins leave it unknown
    std::uint8_t leap = 0;
};

// 六曜 index (month + day) mod 6: 0 大安, 1 赤口, 2 先勝, 3 友引, 4 先負, 5 仏滅.
inline constexpr int kRokuyoCount = 6;
extern const std::array<std::u16string_view, kRokuyoCount> RokuyoNames;

// 二十四節気 index = the sun's apparent longitude / 15 degrees: 0 春分, 6 夏至, 18 冬至, 21 立春.
inline constexpr int kSolarTermCount = 24;
extern const std::array<std::u16string_view, kSolarTermCount> SolarTermNames;

constexpr int RokuyoIndex(const LunarDate& date) {
    return (date.month + date.day) % kRokuyoCount;
}

// The lunar month holding a day number, or nullptr outside the table.
const LunarMonthStart* FindLunarMonth(int dayNumber);

// The lunar date of a day number.
LunarDate LunarDateOf(int dayNumber);

// The 二十四節気 index reached during a day number, -1 for none.
int SolarTermOn(int dayNumber);

// The first solar term reached on or after a day number: its day and index; day -1 if none.
struct SolarTermDay {
    int day = -1;
    int index = -1;
};
SolarTermDay NextSolarTermFrom(int dayNumber);

// The last solar term reached on or before a day number; day -1 if none.
SolarTermDay SolarTermInEffect(int dayNumber);

// The 節月 (1..12) a solar term opens or falls in: 節月 1 begins on the day of 立春 (index 21), 2
// on 啓蟄, … 12 on 小寒; each 中気 falls in the 節月 of the 節 before it.
constexpr int SetsuMonthOf(int solarTermIndex) {
    return (solarTermIndex + kSolarTermCount - 21) % kSolarTermCount / 2 + 1;
}

static_assert(SetsuMonthOf(21) == 1 && SetsuMonthOf(22) == 1 && SetsuMonthOf(23) == 2 &&
              SetsuMonthOf(0) == 2 && SetsuMonthOf(19) == 12 && SetsuMonthOf(20) == 12);

} // namespace tavrene
