#pragma once
// The text of a new vdir item holding one new event: a VCALENDAR with VERSION and PRODID, the
// VTIMEZONE of its zone from the system's zone database under the zone's plain IANA name, and
// one VEVENT. Escaping, folding at 75 octets (on UTF-8 boundaries) and CRLF are libical's.

#include "ical/ItemPatch.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavrene {

struct WallClock {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    friend auto operator<=>(const WallClock&, const WallClock&) = default;
};

struct NewEvent {
    std::string summary;     // UTF-8
    std::string location;    // UTF-8; empty: no LOCATION
    std::string description; // UTF-8; empty: no DESCRIPTION
    bool allDay = false;
    // All day: the first day and the day after the last (hour and minute unused). Otherwise the
    // wall-clock times in zone.
    WallClock start, end;
    // An IANA name ("Asia/Tokyo"); empty, "UTC" or "Etc/UTC": start and end are UTC and are
    // written as such ("…Z"), for a local zone that has no IANA name to write.
    std::string zone;
    // Its until is left empty: repeatUntil, the last day (in zone), gives it.
    RepeatRule repeat;
    std::optional<WallClock> repeatUntil;
    AlarmChoice alarm;          // a VALARM with ACTION:DISPLAY
    std::int64_t nowUtc = 0;    // seconds since 1970: DTSTAMP, CREATED, LAST-MODIFIED
    std::string uid;            // empty: a random UUID
    std::string productVersion; // the program's version, for PRODID
};

struct NewEventItem {
    std::string uid;
    std::string fileName; // uid + ".ics"
    std::string text;     // empty when problem is set
    std::string problem;  // why there is no text, in English
};

NewEventItem BuildNewEventItem(const NewEvent& event);

// A random (version 4) UUID in lowercase: "3f2c…-…", no "@"; empty when the system gives no
// random bytes.
std::string RandomUuid();

// Whether the system's zone database, as libical reads it, knows name.
bool IsSystemZone(const std::string& name);

} // namespace tavrene
