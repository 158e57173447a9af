#pragma once
// The days of a run of years that go into a calendar file: national holidays by law, and on
// request each day's 六曜, the days of the 二十四節気 and the almanac (雑節, the moon's phases,
// 選日, 十二直 and 二十八宿). Plain data from the model.

#include "calendar/Zassetsu.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrene {

// The order of the events of one day.
enum class EventKind : std::uint8_t {
    Holiday,
    SolarTerm,
    Rokuyo,
    Zassetsu,
    MoonPhase,
    Senjitsu,
    Choku,
    Shuku,
};

struct CalendarEvent {
    std::int16_t year = 0;
    std::int8_t month = 0;
    std::int8_t day = 0;
    EventKind kind = EventKind::Holiday;
    std::int8_t index = 0;           // the item within its kind: the row of its names table
    std::int16_t minuteOfDay = -1;   // MoonPhase: the moment, JST, 0..1439
    std::int16_t moonAgeTenths = -1; // MoonPhase: the day's 正午月齢 × 10
    std::u16string_view name;        // points into the model's constant tables
};

// The years the model holds.
inline constexpr int kFirstExportYear = 1970;
inline constexpr int kLastExportYear = 2050;

struct ExportSelection {
    int firstYear = 0; // kFirstExportYear..kLastExportYear, firstYear <= lastYear
    int lastYear = 0;
    bool rokuyo = false;
    bool solarTerms = false;
    bool zassetsu = false;
    bool moon = false;     // the four principal phases, with their minute and 正午月齢
    bool senjitsu = false; // all twelve kinds
    bool choku = false;    // 十二直 and 二十八宿
    ShanichiTie shanichiTie = ShanichiTie::ByEquinoxMoment;
};

// Whether any of the almanac's items is asked for.
bool HasAlmanacItems(const ExportSelection& selection);

bool IsValidYearRange(int firstYear, int lastYear);

// The events of the selection in date order; on one day in the order of EventKind, and within
// a kind in the order of its names table. Empty for an invalid year range.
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
