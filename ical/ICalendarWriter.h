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
    bool nameProperty = false;               // the name as RFC 7986 NAME too
    std::int64_t stampUtc = 0;               // DTSTAMP, seconds since 1970 UTC
};

// The header of the selection's file: a name that says what it holds. Without the almanac the
// file stays as earlier versions wrote it, byte for byte but for DTSTAMP, so that it still reads
// 日本の祝日 and has no NAME; with it, 「日本の祝日・六曜・雑節・月相」 and the like, as NAME and
// X-WR-CALNAME.
CalendarHeader HeaderFor(const ExportSelection& selection, const std::string& productVersion,
                         std::int64_t stampUtc);

// The same for every export of that day and item, so that a client updates the event on a
// second import instead of adding it again: "20270101-holiday@tavrene"; the almanac's kinds
// add the item's row in its names table, as two can fall on one day: "20260305-senjitsu-1@tavrene".
std::string EventUid(const CalendarEvent& event);

// 祝日, 二十四節気, 六曜, 雑節, 月相, 選日, 十二直 or 二十八宿.
std::string EventCategory(EventKind kind);

// The SUMMARY: the name, and for a phase its minute, JST: 「満月 21:17」, 「新月 5:03」.
std::string EventSummary(const CalendarEvent& event);

// The DESCRIPTION of a phase: its moment in full and the day's 正午月齢; empty for the others.
std::string EventDescription(const CalendarEvent& event);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// The whole VCALENDAR as text; empty when libical fails (out of memory).
std::string WriteICalendar(const std::vector<CalendarEvent>& events, const CalendarHeader& header);

} // namespace tavrene
