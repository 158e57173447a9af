#pragma once
// A time as an item writes it (DTSTART, DTEND, RECURRENCE-ID, one EXDATE value): a date, a
// floating wall-clock time, a UTC time, or a wall-clock time in a zone named by TZID. Plain
// data; the conversions use the item's zones through libical.

#include "ical/ZoneSet.h"

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrene {

struct ItemTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool date = false;
    bool utc = false;
    std::string zone; // the TZID as written, or an IANA name; empty: floating, UTC or a date
};

// 20260105, 20260105T100000 or 20260105T100000Z.
std::string ValueText(const ItemTime& time);

// ";VALUE=DATE", ";TZID=…" (quoted where it must be) or nothing.
std::string TimeParams(const ItemTime& time);

// A value as written, with the TZID of its line; nullopt when it is not a date or date-time.
std::optional<ItemTime> ReadItemTime(std::string_view value, const std::string& tzid);

// The same form (date, UTC, zone or floating) and the same wall-clock time.
bool SameTime(const ItemTime& a, const ItemTime& b);

// Wall-clock seconds since 1970 of the date and time as written.
std::int64_t WallOf(const ItemTime& time);

// The times of an item's calendar, converted through its zones (the file's VTIMEZONEs or the
// system's zone database).
class ItemZones {
  public:
    explicit ItemZones(icalcomponent* calendar) : calendar_(calendar) {}

    // Whether the zone of a zoned time is known.
    bool knows(const ItemTime& time);

    // time as a wall-clock time in the form of like (its zone, or UTC, or floating, or a date:
    // the date of the wall-clock time in like's zone).
    std::optional<ItemTime> inFormOf(const ItemTime& time, const ItemTime& like);

    // The time for libical, its zone set where one is known.
    icaltimetype icalTime(const ItemTime& time);

  private:
    icaltimezone* zoneOf(const ItemTime& time);

    icalcomponent* calendar_;
    ZoneSet zones_;
};

// time moved by seconds of wall-clock time, in its own form; a date moves by whole days.
ItemTime MovedBy(const ItemTime& time, std::int64_t wallSeconds);

} // namespace tavrene
