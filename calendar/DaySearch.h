#pragma once
// 日を探す: the days of a span that fit chosen weekdays, 六曜, 選日, 十二直 and 二十八宿, read
// from the month grid and the almanac exactly as the page shows them.

#include "calendar/Senjitsu.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

// Bit w for weekday w (0 Sunday .. 6 Saturday), and kHolidayBit for a national holiday, a
// substitute holiday or a citizens' holiday.
using WeekdaySet = std::uint8_t;
inline constexpr WeekdaySet kHolidayBit = 1u << 7;
inline constexpr WeekdaySet kAnyWeekday = 0xFF;
using RokuyoSet = std::uint8_t; // bit by RokuyoIndex
inline constexpr RokuyoSet kAnyRokuyo = 0x3F;
using ChokuSet = std::uint16_t; // bit by ChokuIndex
inline constexpr ChokuSet kAnyChoku = 0x0FFF;
using ShukuSet = std::uint32_t; // bit by ShukuIndex
inline constexpr ShukuSet kAnyShuku = 0x0FFFFFFF;

// The first and last day numbers (DayNumber.h) the search reaches: 1970-01-01 and 2050-12-31.
extern const int kFirstSearchDay;
extern const int kLastSearchDay;

struct DayQuery {
    int firstDay = 0; // day numbers, both included; clipped to the days above
    int lastDay = -1;
    WeekdaySet weekdays = kAnyWeekday; // the day's weekday, or kHolidayBit for a holiday
    RokuyoSet rokuyo = kAnyRokuyo;
    // A day fits when it has every 選日 of one of these; an empty list lets any day through.
    std::vector<SenjitsuSet> senjitsu;
    SenjitsuSet notSenjitsu = 0; // a day with any of these does not fit
    ChokuSet choku = kAnyChoku;
    ShukuSet shuku = kAnyShuku;
};

struct FoundDay {
    int dayNumber = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 Sunday .. 6 Saturday
    int rokuyo = -1; // into RokuyoNames
    SenjitsuSet senjitsu = 0;
    int choku = -1;              // into ChokuNames
    int shuku = -1;              // into ShukuNames
    std::u16string_view holiday; // the holiday's name; empty for none
};

// The days of the query's span that fit every group, in date order.
std::vector<FoundDay> FindDays(const DayQuery& query);

// 「2027年4月10日(土) 大安 一粒万倍日 天赦日」: the 選日 in SenjitsuNames' order, then the
// 直 and the 宿 when the query asks for them, then the holiday's name.
std::u16string FoundDayText(const FoundDay& day, const DayQuery& query);

// 日 .. 土, as the page heads its columns.
extern const std::array<std::u16string_view, 7> WeekdayNames;

// 日 .. 土 for weekday 0 .. 6.
std::u16string_view WeekdayName(int weekday);

} // namespace tavrene
