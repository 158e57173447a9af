#pragma once
// A VEVENT's times, length, texts and recurrence as the series keeps them. Values libical could
// not read, or years outside those the program expands, make the event unreadable.

#include "ical/EventSeries.h"
#include "ical/ZoneSet.h"

namespace tavrene {

// The years a time may lie in: wide enough for any birthday (address books write 1604 for a
// year not known) or far plan, from the first whole year of the Gregorian calendar, before
// which programs count days differently.
inline constexpr int kFirstReadYear = 1583;
inline constexpr int kLastReadYear = 2400;

struct EventContext {
    icalcomponent* calendar = nullptr; // the VCALENDAR, for its VTIMEZONEs
    ZoneSet* zones = nullptr;
    const WindowsZoneMap* windowsZones = nullptr;
    // The zone the calendar's header names (X-WR-TIMEZONE): date-times written without a zone
    // are meant in it. Null: they stay floating.
    icaltimezone* floatingZone = nullptr;
};

// DTSTART, DTEND or DURATION, SUMMARY, LOCATION and the alarms shown; false without a usable
// DTSTART.
bool ReadEventInstance(icalcomponent* vevent, const EventContext& context, EventInstance& instance);

// RRULE, RDATE and EXDATE of a master, on top of its instance.
void ReadRecurrence(icalcomponent* vevent, const EventContext& context, EventSeries& series);

// RECURRENCE-ID as written, with its zone; null time when absent or unusable.
icaltimetype ReadRecurrenceId(icalcomponent* vevent, const EventContext& context);

} // namespace tavrene
