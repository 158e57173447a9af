/*
 * Turns the numbers and flags of a page source and its day cells into Japanese text. The small
 * formatters each make one piece, and the two description functions join such pieces into one
 * line, in a fixed order, through AppendPart. Most lookups treat an index outside their table as
 * nothing to show and return empty text, which AppendPart then drops without leaving a stray
 * space. Nothing here keeps state between calls, so the formatters can be called in whatever order
 * suits the caller.
 */
#include "render/PageTexts.h"

#include "calendar/EraText.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "render/AlmanacTexts.h"
#include "render/DayCellLayout.h"
#include "render/EventLines.h"
#include "render/EventTexts.h"
#include "render/PageRenderer.h"

namespace tavrene {

namespace {

// Each weekday is a single UTF-16 unit, so a column number is also the offset of its character:
// column 4 gives 木.
constexpr std::u16string_view kWeekdayInitials = u"日月火水木金土";

// The bounds are tested while index is still signed; a negative one cast to size_t first would
// turn into a huge offset.
template <typename Table> std::u16string_view Entry(const Table& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return {};
    }
    return table[static_cast<std::size_t>(index)];
}

// Appends a part after a space; an empty part adds nothing.
void AppendPart(std::u16string& text, std::u16string_view part) {
    if (part.empty()) {
        return;
    }
    // The first part gets no space before it, so a caller may start from an empty text.
    if (!text.empty()) {
        text += u' ';
    }
    text += part;
}

// What the almanac's layers show of a day, in the words of the page and its tips: the 雑節, the
// phase with the 正午月齢 (the 正午月齢 alone on other days), the 選日 by their full names, and
// 十二直・二十八宿.
void AppendAlmanac(std::u16string& text, const AlmanacLayers& layers, const AlmanacDay& day) {
    // The layer switch sits in the loop condition, so a switched-off layer ends the loop before
    // its first pass. Bit number kind stands for the name of that kind, and several set bits add
    // several names in rising order.
    for (int kind = 0; layers.zassetsu && kind < kZassetsuCount; ++kind) {
        if ((day.zassetsu >> kind) & 1) {
            AppendPart(text, ZassetsuName(kind));
        }
    }
    if (layers.moon) {
        const std::u16string phase = MoonPhaseTipText(day);
        AppendPart(text, phase.empty() ? MoonAgeText(day.noonMoonAgeTenths) : phase);
    }
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        // The day's kinds are cut down to the chosen ones first, then shifted: day bits 0110 with
        // chosen bits 0010 leave only kind 1 to be named.
        if ((day.senjitsu & layers.senjitsu) >> kind & 1) {
            AppendPart(text, SenjitsuName(kind));
        }
    }
    if (layers.chokuShuku) {
        AppendPart(text, ChokuShukuText(day));
    }
}

} // namespace

std::u16string_view WeekdayInitial(int column) {
    if (column < 0 || column >= kGridColumns) {
        return {};
    }
    return kWeekdayInitials.substr(static_cast<std::size_t>(column), 1);
}

// 曜日 is added only to a real initial, so a column outside the grid gives empty text and not a bare
// 曜日.
std::u16string WeekdayName(int column) {
    const std::u16string_view initial = WeekdayInitial(column);
    return initial.empty() ? std::u16string() : std::u16string(initial) + u"曜日";
}

std::u16string YearLineText(int year) {
    return DecimalText(year) + u"年";
}

// The suffix is joined as it is, so a caller that wants a gap puts it in the suffix: " 年" gives
// 「丙午 年」.
std::u16string SexagenaryLineText(int index, std::u16string_view suffix) {
    if (index < 0 || index >= kSexagenaryCount) {
        return {};
    }
    return std::u16string(SexagenaryNames[static_cast<std::size_t>(index)].name) +
           std::u16string(suffix);
}

std::u16string SexagenaryWithReading(int index) {
    if (index < 0 || index >= kSexagenaryCount) {
        return {};
    }
    const SexagenaryName& name = SexagenaryNames[static_cast<std::size_t>(index)];
    return std::u16string(name.name) + u"(" + std::u16string(name.reading) + u")";
}

// The cell holds a row number and not the name, so table has to be the one the number refers to.
std::u16string_view HolidayNameText(const HolidayTable& table, const DayCell& cell) {
    if (cell.holidayIndex < 0 || cell.holidayIndex >= kHolidayRowCount) {
        return {};
    }
    return table[static_cast<std::size_t>(cell.holidayIndex)].name;
}

std::u16string_view DaySexagenaryText(const DayCell& cell) {
    if (cell.sexagenaryIndex < 0 || cell.sexagenaryIndex >= kSexagenaryCount) {
        return {};
    }
    return SexagenaryNames[static_cast<std::size_t>(cell.sexagenaryIndex)].name;
}

std::u16string_view RokuyoText(const DayCell& cell) {
    return Entry(RokuyoNames, cell.rokuyoIndex);
}

std::u16string_view SolarTermText(const DayCell& cell) {
    return Entry(SolarTermNames, cell.solarTermIndex);
}

// Only index is checked; month, day and minuteOfDay are taken as valid. The time is split by 60:
// minute 17 gives 0時17分, minute 1439 gives 23時59分.
std::u16string SolarTermMomentText(int index, int month, int day, int minuteOfDay) {
    const std::u16string_view name = Entry(SolarTermNames, index);
    if (name.empty()) {
        return {};
    }
    return std::u16string(name) + u" " + DecimalText(month) + u"月" + DecimalText(day) + u"日 " +
           DecimalText(minuteOfDay / 60) + u"時" + DecimalText(minuteOfDay % 60) + u"分";
}

// Does no range check of its own; DayDescription calls it only when both numbers are at least 1.
std::u16string LunarDateText(int lunarMonth, bool leap, int lunarDay) {
    return u"旧暦 " + std::u16string(leap ? u"閏" : u"") + DecimalText(lunarMonth) + u"月" +
           DecimalText(lunarDay) + u"日";
}

// source.grid must not be null. The era goes through AppendPart, so a grid without an era text
// leaves no gap.
std::u16string PageHeadingDescription(const PageSource& source) {
    const MonthGrid& grid = *source.grid;
    std::u16string text = YearLineText(source.year);
    AppendPart(text, DecimalText(source.month) + u"月");
    AppendPart(text, grid.eraText);
    if (source.showEto) {
        AppendPart(text, SexagenaryWithReading(grid.yearSexagenaryIndex) + u"年");
        AppendPart(text, SexagenaryWithReading(grid.monthSexagenaryIndex) + u"月");
    }
    return text;
}

// source.table must be set, even for a day without a holiday, since it is dereferenced before the
// cell's index is looked at. The order of the blocks below is the order in which the parts are
// read.
std::u16string DayDescription(const PageSource& source, const DayCell& cell, int column) {
    std::u16string text = DecimalText(source.month) + u"月" + DecimalText(cell.day) + u"日";
    AppendPart(text, WeekdayName(column));
    AppendPart(text, HolidayNameText(*source.table, cell));
    if (source.showEto) {
        AppendPart(text, SexagenaryWithReading(cell.sexagenaryIndex));
    }
    if (source.showRokuyo) {
        AppendPart(text, RokuyoText(cell));
        // A month or day below 1 means there is no lunar date to show; without this test the text
        // would gain a date such as 0月0日.
        if (cell.lunarMonth >= 1 && cell.lunarDay >= 1) {
            AppendPart(text, LunarDateText(cell.lunarMonth, cell.lunarLeap != 0, cell.lunarDay));
        }
    }
    if (source.showSekki) {
        AppendPart(text, SolarTermText(cell));
    }
    // A null result skips the almanac as a whole; otherwise the layer flags pick the parts within
    // it.
    if (const AlmanacDay* day = ShownAlmanacDay(source, cell)) {
        AppendAlmanac(text, source.almanacLayers, *day);
    }
    // Year and month are compared too, so the same day number on another month's page is not
    // marked.
    const bool today = source.todayYear == source.year && source.todayMonth == source.month &&
                       source.todayDay == cell.day;
    if (today) {
        AppendPart(text, u"今日");
    }
    // The events are optional. Testing for null and for an empty set first spares the search on
    // pages without events.
    if (source.events != nullptr && !source.events->Empty()) {
        const std::int64_t day = DayOfCell(source, cell);
        AppendPart(text, EventsDescription(OccurrencesOnDay(*source.events, day), day));
    }
    return text;
}

} // namespace tavrene
