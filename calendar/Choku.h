#pragma once
// The 十二直 of a day: 建 falls on the day whose branch is the 節月's (寅 in 節月 1, 卯 in 2, … 丑
// in 12), then 除 満 平 定 執 破 危 成 納 開 閉 day by day. As 直 = day branch − month branch, the
// day a 節月 begins repeats the 直 of the day before.

#include "calendar/Sexagenary.h"

#include <array>
#include <string_view>

namespace tavrene {

inline constexpr int kChokuCount = 12;
extern const std::array<std::u16string_view, kChokuCount> ChokuNames;

// The 直 (0 建 .. 11 閉) of a day in 節月 setsuMonth (1..12) with the 干支 sexagenaryIndex.
constexpr int ChokuIndex(int setsuMonth, int sexagenaryIndex) {
    const int monthBranch = (setsuMonth + 1) % 12; // 寅 = 2 for 節月 1
    return (BranchOf(sexagenaryIndex) - monthBranch + 12) % 12;
}

} // namespace tavrene
