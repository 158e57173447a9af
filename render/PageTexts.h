#pragma once
// The texts the month page shows, one function each, for the page itself, its tips and its
// reading aloud: a text is formatted in one place only.

#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"

#include <string>
#include <string_view>

namespace tavrene {

struct PageSource;

// The column headings, Sunday first: 日 月 火 水 木 金 土.
std::u16string_view WeekdayInitial(int column);
// The weekday's full name: 「木曜日」.
std::u16string WeekdayName(int column);

// The left heading's first line: 「2026年」.
std::u16string YearLineText(int year);
// A sexagenary name and a suffix as the heading shows it: 「丙午 年」; empty outside the cycle.
std::u16string SexagenaryLineText(int index, std::u16string_view suffix);
// A sexagenary name with its reading: 「丙午(ひのえうま)」; empty outside the cycle.
std::u16string SexagenaryWithReading(int index);

// What a day cell shows besides its number; each empty when the cell shows none.
std::u16string_view HolidayNameText(const HolidayTable& table, const DayCell& cell);
std::u16string_view DaySexagenaryText(const DayCell& cell);
std::u16string_view RokuyoText(const DayCell& cell);
std::u16string_view SolarTermText(const DayCell& cell);
// A 旧暦 date as its tip shows it: 「旧暦 11月9日」, 「旧暦 閏11月1日」.
std::u16string LunarDateText(int lunarMonth, bool leap, int lunarDay);

// A 二十四節気 and its moment at JST: 「大雪 12月7日 0時17分」; empty for an index out of range.
std::u16string SolarTermMomentText(int index, int month, int day, int minuteOfDay);

// The page's heading read as one line: 「2026年 12月 令和8年」, followed by the year's and the
// month's sexagenary names when the page shows them.
std::u16string PageHeadingDescription(const PageSource& source);

// A day read as one line: 「11月3日 火曜日 文化の日」, then what the page shows of it (the
// day's sexagenary name with its reading, the 六曜 and the 旧暦 date, the 二十四節気, the almanac's
// 雑節, moon, 選日 and 十二直・二十八宿 in the words of the page and its tips) and 「今日」
// for today, and last the day's events (「予定 2 件: 9:30 歯医者、19:00 会食」). The cell is in
// row, column of source's grid.
std::u16string DayDescription(const PageSource& source, const DayCell& cell, int column);

} // namespace tavrene
