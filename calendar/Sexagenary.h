#pragma once
// The sixty names of the sexagenary (干支) cycle, index 0 = 甲子.

#include <array>
#include <string_view>

namespace tavrene {

struct SexagenaryName {
    std::u16string_view name;    // two kanji: stem and branch
    std::u16string_view reading; // hiragana: the stem's reading, then the branch's
};

inline constexpr int kSexagenaryCount = 60;
extern const std::array<SexagenaryName, kSexagenaryCount> SexagenaryNames;

// The ten stems and twelve branches the table combines: entry i is stem i % 10, branch i % 12.
extern const std::array<SexagenaryName, 10> HeavenlyStems;
extern const std::array<SexagenaryName, 12> EarthlyBranches;

// The day's entry for a day number (DayNumber.h) from day 0 on: 1 January 1970 is 辛巳 (17).
constexpr int SexagenaryIndexOfDay(int dayNumber) {
    return (dayNumber + 8) % kSexagenaryCount;
}

constexpr int StemOf(int sexagenaryIndex) {
    return sexagenaryIndex % 10;
}

constexpr int BranchOf(int sexagenaryIndex) {
    return sexagenaryIndex % 12;
}

static_assert(SexagenaryIndexOfDay(25569) == 17);

} // namespace tavrene
