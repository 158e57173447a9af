/*
 * Reads and writes times in the forms an item uses, and converts between those forms. An ItemTime
 * carries both its digits and its form (date, UTC, zoned or floating); FromIcal takes the digits
 * from libical and the form from a model time. Shifting is arithmetic on the wall clock and asks
 * no zone, while ItemZones looks zones up through the item's calendar and converts between them.
 */
#include "ical/ItemTime.h"

#include "ical/EventSeries.h"
#include "ical/Occurrence.h"

#include <cctype>
#include <cstdio>

namespace tavrene {

namespace {

// Checks bounds as it goes, so a short value fails instead of being read past its end. Signs and
// blanks are refused. On failure out may hold a partial number.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

ItemTime FromIcal(const icaltimetype& time, const ItemTime& like) {
    ItemTime out = like;
    out.year = time.year;
    out.month = time.month;
    out.day = time.day;
    out.hour = like.date ? 0 : time.hour;
    out.minute = like.date ? 0 : time.minute;
    out.second = like.date ? 0 : time.second;
    return out;
}

icaltimetype ToIcal(const ItemTime& time) {
    // Not icaltime_null_date(): its hour of -1 reads as the day before in libical's iterators.
    icaltimetype out = icaltime_null_time();
    out.is_date = time.date ? 1 : 0;
    out.year = time.year;
    out.month = time.month;
    out.day = time.day;
    if (!time.date) {
        out.hour = time.hour;
        out.minute = time.minute;
        out.second = time.second;
    }
    return out;
}

} // namespace

std::string ValueText(const ItemTime& time) {
    char text[32];
    if (time.date) {
        std::snprintf(text, sizeof text, "%04d%02d%02d", time.year, time.month, time.day);
    } else {
        std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%s", time.year, time.month,
                      time.day, time.hour, time.minute, time.second, time.utc ? "Z" : "");
    }
    return text;
}

std::string TimeParams(const ItemTime& time) {
    if (time.date) {
        return ";VALUE=DATE";
    }
    if (time.utc || time.zone.empty()) {
        return {};
    }
    // These characters would otherwise end the parameter or its value early when the line is read
    // again.
    const bool quote = time.zone.find_first_of(":;,") != std::string::npos;
    return ";TZID=" + (quote ? "\"" + time.zone + "\"" : time.zone);
}

std::optional<ItemTime> ReadItemTime(std::string_view value, const std::string& tzid) {
    ItemTime time;
    if (!ReadDigits(value, 0, 4, time.year) || !ReadDigits(value, 4, 2, time.month) ||
        !ReadDigits(value, 6, 2, time.day) || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > 31) {
        return std::nullopt;
    }
    if (value.size() == 8) {
        time.date = true;
        return time;
    }
    // Three lengths are accepted: 8 for a date, 15 for a local time and 16 with the closing Z.
    if (value.size() < 15 || value[8] != 'T' || !ReadDigits(value, 9, 2, time.hour) ||
        !ReadDigits(value, 11, 2, time.minute) || !ReadDigits(value, 13, 2, time.second)) {
        return std::nullopt;
    }
    time.utc = value.size() == 16 && value[15] == 'Z';
    if (value.size() != 15 && !time.utc) {
        return std::nullopt;
    }
    // A time ending in Z is UTC whatever TZID its line carries, so the name is dropped.
    time.zone = time.utc ? std::string() : tzid;
    return time;
}

bool SameTime(const ItemTime& a, const ItemTime& b) {
    // Compares the written form, not the instant: 10:00 in Berlin and 09:00 UTC on a winter day
    // are different here.
    return a.date == b.date && a.utc == b.utc && a.zone == b.zone && ValueText(a) == ValueText(b);
}

std::int64_t WallOf(const ItemTime& time) {
    // ToIcal sets no zone, so the difference between two results is elapsed time on the clock
    // face, not real time across a change of offset.
    return WallSeconds(ToIcal(time));
}

ItemTime MovedBy(const ItemTime& time, std::int64_t wallSeconds) {
    if (time.date) {
        // For a date, 90000 seconds become 86400, one day on, and -3600 become 0, the same day.
        wallSeconds -= wallSeconds % kSecondsPerDay; // whole days, towards zero
    }
    return FromIcal(TimeOfWallSeconds(WallOf(time) + wallSeconds, time.date), time);
}

icaltimezone* ItemZones::zoneOf(const ItemTime& time) {
    if (time.utc) {
        return icaltimezone_get_utc_timezone();
    }
    // Null stands for a floating time as well as for a zone that was not found; callers tell the
    // two apart by whether the name is empty. The calendar is used at each lookup, so it must
    // outlive this object.
    return time.zone.empty() ? nullptr : zones_.resolve(time.zone, calendar_, {});
}

icaltimetype ItemZones::icalTime(const ItemTime& time) {
    icaltimetype out = ToIcal(time);
    if (!time.date) {
        out.zone = zoneOf(time);
    }
    return out;
}

bool ItemZones::knows(const ItemTime& time) {
    return time.date || time.zone.empty() || zoneOf(time) != nullptr;
}

std::optional<ItemTime> ItemZones::inFormOf(const ItemTime& time, const ItemTime& like) {
    // A date has no zone to convert through, so the written day carries over: 20260105T233000Z in
    // the form of a date is 20260105.
    if (like.date || time.date) {
        return FromIcal(ToIcal(time), like); // a date's day; a date at midnight
    }
    // Tested before any lookup, so two times under the same unknown TZID can still be brought
    // together.
    if (time.utc == like.utc && time.zone == like.zone) {
        return FromIcal(ToIcal(time), like); // one form: no zone needs to be known
    }
    icaltimezone* from = zoneOf(time);
    icaltimezone* to = zoneOf(like);
    if (from == nullptr || to == nullptr) {
        if ((from == nullptr && !time.zone.empty()) || (to == nullptr && !like.zone.empty())) {
            return std::nullopt; // a zone nobody knows: no conversion can be right
        }
        return FromIcal(ToIcal(time), like); // floating on one side: the same wall-clock time
    }
    icaltimetype converted = ToIcal(time);
    // libical takes the source zone from the time itself. 20260105T100000 in Europe/Berlin becomes
    // 20260105T090000Z when like is UTC.
    converted.zone = from;
    converted = icaltime_convert_to_zone(converted, to);
    return FromIcal(converted, like);
}

} // namespace tavrene
