#pragma once
// The 二十八宿 of a day: one unbroken 28-day cycle (牛 included) in which 22 January 2044 is 牛,
// so that every 星 falls on a Sunday.

#include "calendar/DayNumber.h"

#include <array>
#include <string_view>

namespace tavrene {

inline constexpr int kShukuCount = 28;
extern const std::array<std::u16string_view, kShukuCount> ShukuNames; // 0 角 .. 27 軫

// The 宿 of a day number (any from day 0 on).
constexpr int ShukuIndex(int dayNumber) {
    constexpr int kUshi = 8; // 牛
    constexpr int kUshiDay = DayNumber(2044, 1, 22);
    // Day 0 lies far before the anchor: shift by whole cycles so that % sees no negative value.
    constexpr int kShift = (kUshiDay / kShukuCount + 1) * kShukuCount;
    return (dayNumber - kUshiDay + kShift + kUshi) % kShukuCount;
}

} // namespace tavrene
