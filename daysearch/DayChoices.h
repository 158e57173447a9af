#pragma once
// What the 日を探す dialog's check boxes choose, as plain data, the four presets, and the query
// they make. A group with nothing checked does not restrict.

#include "calendar/DaySearch.h"

#include <array>
#include <string_view>

namespace tavrene {

struct DayChoices {
    WeekdaySet weekdays = 0; // with kHolidayBit for 祝日・休日
    RokuyoSet rokuyo = 0;
    SenjitsuSet include = 0;
    bool includeAll = false; // すべて: every checked 選日 on the same day; else いずれか
    SenjitsuSet exclude = 0;
    ChokuSet choku = 0;
    ShukuSet shuku = 0;
    friend bool operator==(const DayChoices&, const DayChoices&) = default;
};

struct DayPreset {
    std::u16string_view name;
    DayChoices choices;
};
inline constexpr int kDayPresetCount = 4;
extern const std::array<DayPreset, kDayPresetCount> kDayPresets;

// The query of the choices over the days firstDay..lastDay (day numbers).
DayQuery QueryOf(const DayChoices& choices, int firstDay, int lastDay);

} // namespace tavrene
