#pragma once
// The events as an iCalendar (RFC 5545) text, built and serialised by libical: one all-day
// VEVENT each. Escaping, folding at 75 octets and CRLF line ends are libical's.

#include "ical/CalendarEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

struct CalendarHeader {
    std::string productVersion;              // the program's version, for PRODID
    std::string calendarName = "日本の祝日"; // X-WR-CALNAME
    std::int64_t stampUtc = 0;               // DTSTAMP, seconds since 1970 UTC
};

// The same for every export of that day and kind, so that a client updates the event on a
// second import instead of adding it again: "20270101-holiday@tavrene".
std::string EventUid(const CalendarEvent& event);

// 祝日, 二十四節気 or 六曜.
std::string EventCategory(EventKind kind);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// The whole VCALENDAR as text; empty when libical fails (out of memory).
std::string WriteICalendar(const std::vector<CalendarEvent>& events, const CalendarHeader& header);

} // namespace tavrene
