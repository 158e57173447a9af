/*
 * Builds the list of dated events for a calendar file from the month grid and, if asked for, the
 * almanac. CollectEvents walks the years and months, refilling one grid and one almanac month as
 * it goes, and CollectMonth turns the used cells into events, with holidays filtered and named by
 * law. Nothing is sorted afterwards: the order promised to callers comes from the order of the
 * pushes, so the blocks in CollectMonth and AddAlmanacDay have to follow EventKind.
 */
#include "ical/CalendarEvents.h"

#include "calendar/Almanac.h"
#include "calendar/Choku.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/MonthGrid.h"
#include "calendar/Shuku.h"

namespace tavrene {

namespace {

constexpr int kSunday = 1; // weekday numbers (MonthGrid.h)
constexpr int kMonday = 2;

// The event stores a view of the name, not its text, so the name must come from storage that
// outlives the event. The two moon fields keep their -1 here; the moon phase branch sets them
// itself.
CalendarEvent MakeEvent(int year, int month, const DayCell& cell, EventKind kind, int index,
                        std::u16string_view name) {
    CalendarEvent event;
    event.year = static_cast<std::int16_t>(year);
    event.month = static_cast<std::int8_t>(month);
    event.day = static_cast<std::int8_t>(cell.day);
    event.kind = kind;
    event.index = static_cast<std::int8_t>(index);
    event.name = name;
    return event;
}

// The name a calendar file gives a holiday. The page labels a Monday between two holidays
// 国民の休日; until 2007 such a day followed a holiday on a Sunday, and the law made it a
// substitute holiday, which its citizens' holiday excluded.
std::u16string_view HolidayNameByLaw(const DayCell& cell, int year, const HolidayTable& table) {
    // The low three bits of the flags are the weekday. For Monday 4 May 1987 the cell has the
    // citizens' holiday row and weekday 2, so the name is taken from the substitute holiday's row.
    const bool substitute =
        cell.holidayIndex == kCitizensHolidayRow && IsSubstituteHolidayByLaw(year, cell.flags & 7);
    return table[static_cast<std::size_t>(substitute ? kSubstituteHolidayRow : cell.holidayIndex)]
        .name;
}

// A negative index means no holiday. Rows other than the citizens' holiday count without a further
// test; that one is dropped on a Sunday before 2007, such as 4 May 1986.
bool IsHolidayByLaw(const DayCell& cell, int year) {
    if (cell.holidayIndex < 0) {
        return false;
    }
    return cell.holidayIndex != kCitizensHolidayRow || IsCitizensHolidayByLaw(year, cell.flags & 7);
}

// One event for each bit of a set, in the order of the names table.
template <std::size_t N>
void AddEachOfSet(unsigned set, const std::array<std::u16string_view, N>& names, EventKind kind,
                  int year, int month, const DayCell& cell, std::vector<CalendarEvent>& events) {
    // Bit i belongs to names[i], so the bit order and the table order must agree. A set of 5
    // (binary 101) adds items 0 and 2, in that order.
    for (std::size_t i = 0; i < N; ++i) {
        if ((set >> i) & 1u) {
            events.push_back(MakeEvent(year, month, cell, kind, static_cast<int>(i), names[i]));
        }
    }
}

// The almanac's items of one day, as the selection asks for them.
void AddAlmanacDay(const AlmanacDay& almanac, int year, int month, const DayCell& cell,
                   const ExportSelection& selection, std::vector<CalendarEvent>& events) {
    if (selection.zassetsu) {
        AddEachOfSet(almanac.zassetsu, ZassetsuNames, EventKind::Zassetsu, year, month, cell,
                     events);
    }
    // A negative phase marks a day without a principal phase. It has to be ruled out before the
    // phase is used as an index into the names.
    if (selection.moon && almanac.moonPhase.phase >= 0) {
        const int phase = almanac.moonPhase.phase;
        CalendarEvent event = MakeEvent(year, month, cell, EventKind::MoonPhase, phase,
                                        MoonPhaseNames[static_cast<std::size_t>(phase)]);
        event.minuteOfDay = almanac.moonPhase.minuteOfDay;
        event.moonAgeTenths = almanac.noonMoonAgeTenths;
        events.push_back(event);
    }
    if (selection.senjitsu) {
        AddEachOfSet(almanac.senjitsu, SenjitsuNames, EventKind::Senjitsu, year, month, cell,
                     events);
    }
    // One test covers both items: a day with a negative choku gets neither of the two events.
    if (selection.choku && almanac.choku >= 0) {
        events.push_back(MakeEvent(year, month, cell, EventKind::Choku, almanac.choku,
                                   ChokuNames[static_cast<std::size_t>(almanac.choku)]));
        events.push_back(MakeEvent(year, month, cell, EventKind::Shuku, almanac.shuku,
                                   ShukuNames[static_cast<std::size_t>(almanac.shuku)]));
    }
}

void CollectMonth(const MonthGrid& grid, const HolidayTable& table, const AlmanacMonth* almanac,
                  int year, int month, const ExportSelection& selection,
                  std::vector<CalendarEvent>& events) {
    for (const DayCell& cell : grid.cells) {
        // Cells outside the month are passed over first, because the day number is used below as
        // an index into the almanac's days.
        if (!cell.inUse) {
            continue;
        }
        // Holidays have no switch in the selection; they go into each export.
        if (IsHolidayByLaw(cell, year)) {
            events.push_back(MakeEvent(year, month, cell, EventKind::Holiday, cell.holidayIndex,
                                       HolidayNameByLaw(cell, year, table)));
        }
        if (selection.solarTerms && cell.solarTermIndex >= 0) {
            events.push_back(
                MakeEvent(year, month, cell, EventKind::SolarTerm, cell.solarTermIndex,
                          SolarTermNames[static_cast<std::size_t>(cell.solarTermIndex)]));
        }
        if (selection.rokuyo && cell.rokuyoIndex >= 0) {
            events.push_back(MakeEvent(year, month, cell, EventKind::Rokuyo, cell.rokuyoIndex,
                                       RokuyoNames[static_cast<std::size_t>(cell.rokuyoIndex)]));
        }
        if (almanac != nullptr) {
            AddAlmanacDay(almanac->days[static_cast<std::size_t>(cell.day - 1)], year, month, cell,
                          selection, events);
        }
    }
}

// Events a year beyond the holidays, a little above the most a year has: 24 terms, a 六曜 a
// day, about 20 雑節, 50 phases and 450 選日, two of 十二直 and 二十八宿 a day.
std::size_t EventsPerYear(const ExportSelection& selection) {
    // This only sizes the reserve and limits nothing: a higher count would cost a reallocation,
    // not events. With rokuyo alone it gives 20 + 366 = 386 a year, so 3860 for ten years.
    return 20 + (selection.solarTerms ? 24 : 0) + (selection.rokuyo ? 366 : 0) +
           (selection.zassetsu ? 24 : 0) + (selection.moon ? 52 : 0) +
           (selection.senjitsu ? 480 : 0) + (selection.choku ? 2 * 366 : 0);
}

} // namespace

bool HasAlmanacItems(const ExportSelection& selection) {
    return selection.zassetsu || selection.moon || selection.senjitsu || selection.choku;
}

// As the first year may not be after the last, testing the two outer ends covers the years
// between. A single year is valid; 2001 to 2000 is not.
bool IsValidYearRange(int firstYear, int lastYear) {
    return firstYear >= kFirstExportYear && lastYear <= kLastExportYear && firstYear <= lastYear;
}

// Takes the weekday as 1 for Sunday: year 2003 with weekday 1 gives false, 2007 with weekday 1
// gives true. It judges a day already marked as a citizens' holiday and does not find such days.
bool IsCitizensHolidayByLaw(int year, int weekday) {
    return weekday != kSunday || year >= 2007;
}

bool IsSubstituteHolidayByLaw(int year, int weekday) {
    return weekday == kMonday && year < 2007;
}

std::vector<CalendarEvent> CollectEvents(const ExportSelection& selection) {
    std::vector<CalendarEvent> events;
    // The range is checked before the count of years is computed, since a reversed range could
    // give a negative count, which the cast to size_t would turn into a huge reserve.
    if (!IsValidYearRange(selection.firstYear, selection.lastYear)) {
        return events;
    }
    // Both ends are included: 2024 to 2026 is 3 years.
    const int years = selection.lastYear - selection.firstYear + 1;
    events.reserve(static_cast<std::size_t>(years) * EventsPerYear(selection));
    // A copy of the default table, because the equinox rows are rewritten for each year.
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
    const AlmanacRules rules{selection.shanichiTie};
    const bool withAlmanac = HasAlmanacItems(selection);
    for (int year = selection.firstYear; year <= selection.lastYear; ++year) {
        // Must come before the year's months are built: BuildMonth reads the table, and would
        // otherwise place the equinoxes by the previous year's rows.
        PatchEquinoxRows(table, year);
        for (int month = 1; month <= 12; ++month) {
            BuildMonth(grid, table, year, month);
            // The almanac is built from the grid, so it follows BuildMonth for the same month.
            if (withAlmanac) {
                BuildAlmanacMonth(almanac, grid, year, month, rules);
            }
            // The null pointer keeps CollectMonth away from an almanac that was not filled in.
            CollectMonth(grid, table, withAlmanac ? &almanac : nullptr, year, month, selection,
                         events);
        }
    }
    return events;
}

} // namespace tavrene
