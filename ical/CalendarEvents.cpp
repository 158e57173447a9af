#include "ical/CalendarEvents.h"

#include "calendar/HolidayTable.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/MonthGrid.h"

namespace tavrene {

namespace {

constexpr int kSunday = 1; // weekday numbers (MonthGrid.h)
constexpr int kMonday = 2;

CalendarEvent MakeEvent(int year, int month, const DayCell& cell, EventKind kind,
                        std::u16string_view name) {
    return CalendarEvent{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month),
                         static_cast<std::int8_t>(cell.day), kind, name};
}

// The name a calendar file gives a holiday. The page labels a Monday between two holidays
// 国民の休日; until 2007 such a day followed a holiday on a Sunday, and the law made it a
// substitute holiday, which its citizens' holiday excluded.
std::u16string_view HolidayNameByLaw(const DayCell& cell, int year, const HolidayTable& table) {
    const bool substitute =
        cell.holidayIndex == kCitizensHolidayRow && IsSubstituteHolidayByLaw(year, cell.flags & 7);
    return table[static_cast<std::size_t>(substitute ? kSubstituteHolidayRow : cell.holidayIndex)]
        .name;
}

bool IsHolidayByLaw(const DayCell& cell, int year) {
    if (cell.holidayIndex < 0) {
        return false;
    }
    return cell.holidayIndex != kCitizensHolidayRow || IsCitizensHolidayByLaw(year, cell.flags & 7);
}

void CollectMonth(const MonthGrid& grid, const HolidayTable& table, int year, int month,
                  const ExportSelection& selection, std::vector<CalendarEvent>& events) {
    for (const DayCell& cell : grid.cells) {
        if (!cell.inUse) {
            continue;
        }
        if (IsHolidayByLaw(cell, year)) {
            events.push_back(MakeEvent(year, month, cell, EventKind::Holiday,
                                       HolidayNameByLaw(cell, year, table)));
        }
        if (selection.solarTerms && cell.solarTermIndex >= 0) {
            events.push_back(
                MakeEvent(year, month, cell, EventKind::SolarTerm,
                          SolarTermNames[static_cast<std::size_t>(cell.solarTermIndex)]));
        }
        if (selection.rokuyo && cell.rokuyoIndex >= 0) {
            events.push_back(MakeEvent(year, month, cell, EventKind::Rokuyo,
                                       RokuyoNames[static_cast<std::size_t>(cell.rokuyoIndex)]));
        }
    }
}

} // namespace

bool IsValidYearRange(int firstYear, int lastYear) {
    return firstYear >= kFirstExportYear && lastYear <= kLastExportYear && firstYear <= lastYear;
}

bool IsCitizensHolidayByLaw(int year, int weekday) {
    return weekday != kSunday || year >= 2007;
}

bool IsSubstituteHolidayByLaw(int year, int weekday) {
    return weekday == kMonday && year < 2007;
}

std::vector<CalendarEvent> CollectEvents(const ExportSelection& selection) {
    std::vector<CalendarEvent> events;
    if (!IsValidYearRange(selection.firstYear, selection.lastYear)) {
        return events;
    }
    const int years = selection.lastYear - selection.firstYear + 1;
    // About 17 holidays and 24 terms a year; 365 more with the 六曜.
    events.reserve(static_cast<std::size_t>(years) *
                   (20 + (selection.solarTerms ? 24 : 0) + (selection.rokuyo ? 366 : 0)));
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    for (int year = selection.firstYear; year <= selection.lastYear; ++year) {
        PatchEquinoxRows(table, year);
        for (int month = 1; month <= 12; ++month) {
            BuildMonth(grid, table, year, month);
            CollectMonth(grid, table, year, month, selection, events);
        }
    }
    return events;
}

} // namespace tavrene
