#pragma once
// The 選日 of a day, from its 干支, its 節月 and its 旧暦 date, as almanacs print them.

#include "calendar/LunisolarCalendar.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrene {

enum class Senjitsu : std::uint8_t {
    Ichiryumanbai, // 一粒万倍日
    Tensha,        // 天赦日
    Fujoju,        // 不成就日
    Sanrinbo,      // 三隣亡
    Hassen,        // 八専
    Jippogure,     // 十方暮
    Tenichitenjo,  // 天一天上
    Kinoene,       // 甲子
    Koshin,        // 庚申
    Tsuchinotomi,  // 己巳
    Torano,        // 寅の日
    Mino,          // 巳の日
};
inline constexpr int kSenjitsuCount = 12;
extern const std::array<std::u16string_view, kSenjitsuCount> SenjitsuNames;

// A set of 選日: bit 1 << kind.
using SenjitsuSet = std::uint16_t;

constexpr SenjitsuSet SenjitsuBit(Senjitsu kind) {
    return static_cast<SenjitsuSet>(1u << static_cast<unsigned>(kind));
}

// The 選日 of a day in 節月 setsuMonth (1..12, LunisolarCalendar.h) with the day's 干支
// sexagenaryIndex (0..59) and 旧暦 date (a leap month counts as its base month).
SenjitsuSet SenjitsuOf(int setsuMonth, int sexagenaryIndex, const LunarDate& lunar);

} // namespace tavrene
