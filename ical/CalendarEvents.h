#pragma once
// The days of a run of years that go into a calendar file: national holidays by law, and on
// request each day's 六曜 and the days of the 二十四節気. Plain data from the model.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrene {

enum class EventKind : std::uint8_t { Holiday, SolarTerm, Rokuyo };

struct CalendarEvent {
    std::int16_t year = 0;
    std::int8_t month = 0;
    std::int8_t day = 0;
    EventKind kind = EventKind::Holiday;
    std::u16string_view name; // points into the model's constant tables
};

// The years the model holds.
inline constexpr int kFirstExportYear = 1970;
inline constexpr int kLastExportYear = 2050;

struct ExportSelection {
    int firstYear = 0; // kFirstExportYear..kLastExportYear, firstYear <= lastYear
    int lastYear = 0;
    bool rokuyo = false;
    bool solarTerms = false;
};

bool IsValidYearRange(int firstYear, int lastYear);

// The events of the selection in date order; on one day the holiday first, then the solar
// term, then the 六曜. Empty for an invalid year range.
std::vector<CalendarEvent> CollectEvents(const ExportSelection& selection);

// Whether a day the page marks 国民の休日 is a day off by law. Until the amendment that took
// effect in 2007, a Sunday between two holidays stayed an ordinary Sunday (4 May 1986, 1997
// and 2003): the page still labels it, but it is no holiday.
bool IsCitizensHolidayByLaw(int year, int weekday);

// Whether a day the page marks 国民の休日 was a substitute holiday (振替休日) by law. Until
// 2007 a Monday between two holidays followed a holiday on a Sunday, and the citizens' holiday
// excluded a day that was already a substitute holiday (4 May 1987, 1992 and 1998).
bool IsSubstituteHolidayByLaw(int year, int weekday);

} // namespace tavrene
