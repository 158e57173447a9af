/*
 * Turns a NewEvent into the full text of an iCalendar item, or into a result that says why there
 * is none. BuildNewEventItem checks the UID and the times, then has libical build a VCALENDAR with
 * the zone and the event and print it. Repeat and alarm come afterwards: the printed text is read
 * back into lines, the VEVENT's lines are edited, and everything is joined again. Zone and event
 * are raw pointers until they are added to the calendar, whose smart pointer then frees the whole
 * tree.
 */
#include "ical/NewEventItem.h"

#include "ical/EventChanges.h"
#include "ical/ItemText.h"

#include <libical/ical.h>

#include <cstdio>
#include <memory>
#include <sys/random.h>

namespace tavrene {

namespace {

// Frees a component with everything added to it, so the calendar needs no other owner beside it
// for its zone and event.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

bool IsUtcName(const std::string& zone) {
    return zone.empty() || zone == "UTC" || zone == "Etc/UTC";
}

// A name libical can only take for a zone: it looks a name it does not list up as a file under
// the zone folder, where "../" would reach any file.
bool IsZoneName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Characters that make a file name as they are, as vdir writers keep them.
bool IsPlainUid(const std::string& uid) {
    // A leading dot would hide the file, and refusing it also rules out "." and "..". Neither '/'
    // nor '@' is in the set below, so "a@b" is refused.
    if (uid.empty() || uid.front() == '.') {
        return false;
    }
    for (const char c : uid) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '+';
        if (!plain) {
            return false;
        }
    }
    return true;
}

icaltimetype UtcTime(std::int64_t seconds) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0,
                                         icaltimezone_get_utc_timezone());
}

// A DATE, a UTC DATE-TIME or a floating one, which gets its TZID as a parameter: set from a
// zone, libical would write the zone's own, prefixed TZID.
icaltimetype TimeOf(const WallClock& clock, bool allDay, bool utc) {
    // icaltime_null_date marks the value as a DATE, so hour and minute are left alone. Seconds
    // stay 0 in both forms, as WallClock has none.
    icaltimetype time = allDay ? icaltime_null_date() : icaltime_null_time();
    time.year = clock.year;
    time.month = clock.month;
    time.day = clock.day;
    if (!allDay) {
        time.hour = clock.hour;
        time.minute = clock.minute;
        time.zone = utc ? icaltimezone_get_utc_timezone() : nullptr;
    }
    return time;
}

icalproperty* WithZone(icalproperty* property, const std::string& zone, bool allDay) {
    // Whole days and UTC times get no TZID: a DATE has no zone, and UTC is written with a Z.
    if (property != nullptr && !allDay && !IsUtcName(zone)) {
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.c_str()));
    }
    return property;
}

// The zone's VTIMEZONE from the system database, under the plain name: libical 3.0 names its
// built-in zones "/freeassociation.sourceforge.net/Asia/Tokyo", which other programs do not
// take for the zone. The prefix is dropped in this copy only; libical's own setting of it is
// global and must not change while other threads read.
icalcomponent* PlainZoneComponent(const std::string& zone) {
    icaltimezone* builtin = icaltimezone_get_builtin_timezone(zone.c_str());
    icalcomponent* source = builtin != nullptr ? icaltimezone_get_component(builtin) : nullptr;
    if (source == nullptr) {
        return nullptr;
    }
    // The built-in component belongs to libical, so the name is changed on a clone, which passes
    // to the caller.
    icalcomponent* copy = icalcomponent_new_clone(source);
    icalproperty* tzid =
        copy != nullptr ? icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY) : nullptr;
    if (tzid == nullptr) {
        icalcomponent_free(copy);
        return nullptr;
    }
    // This has to be the name WithZone writes as the TZID parameter, or DTSTART and DTEND would
    // refer to no VTIMEZONE.
    icalproperty_set_tzid(tzid, zone.c_str());
    return copy;
}

icalcomponent* MakeEvent(const NewEvent& event, const std::string& uid) {
    const bool utc = IsUtcName(event.zone);
    const icaltimetype now = UtcTime(event.nowUtc);
    // The argument list ends at a null that has to be passed as a pointer: a plain 0 would go
    // through the varargs as an int.
    icalcomponent* vevent = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()), icalproperty_new_dtstamp(now),
        icalproperty_new_created(now), icalproperty_new_lastmodified(now),
        icalproperty_new_sequence(0), icalproperty_new_summary(event.summary.c_str()),
        static_cast<void*>(nullptr));
    if (vevent == nullptr) {
        return nullptr;
    }
    if (!event.location.empty()) {
        icalcomponent_add_property(vevent, icalproperty_new_location(event.location.c_str()));
    }
    if (!event.description.empty()) {
        icalcomponent_add_property(vevent, icalproperty_new_description(event.description.c_str()));
    }
    icalcomponent_add_property(
        vevent, WithZone(icalproperty_new_dtstart(TimeOf(event.start, event.allDay, utc)),
                         event.zone, event.allDay));
    icalcomponent_add_property(
        vevent, WithZone(icalproperty_new_dtend(TimeOf(event.end, event.allDay, utc)), event.zone,
                         event.allDay));
    return vevent;
}

// UNTIL of a last day: that DATE for whole days; else the day's last second in the zone, in
// UTC, as RRULE wants it beside a DTSTART with a TZID. Empty when the zone is unknown.
std::string UntilValue(const WallClock& day, bool allDay, const std::string& zone) {
    // Room for the longer form, 16 characters as in 20240510T145959Z, and the terminating null.
    char text[17];
    if (allDay) {
        std::snprintf(text, sizeof text, "%04d%02d%02d", day.year, day.month, day.day);
        return text;
    }
    icaltimetype last = icaltime_null_time();
    last.year = day.year;
    last.month = day.month;
    last.day = day.day;
    last.hour = 23;
    last.minute = 59;
    last.second = 59;
    if (!IsUtcName(zone)) {
        icaltimezone* local =
            IsZoneName(zone) ? icaltimezone_get_builtin_timezone(zone.c_str()) : nullptr;
        if (local == nullptr) {
            return {};
        }
        // Asia/Tokyo is nine hours ahead, so the last day 2024-05-10 ends at 23:59:59 there and
        // becomes 20240510T145959Z; for whole days it is 20240510.
        icaltimezone_convert_time(&last, local, icaltimezone_get_utc_timezone());
    }
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", last.year, last.month, last.day,
                  last.hour, last.minute, last.second);
    return text;
}

// The repeat and the alarm, added by the editor's own steps to the VEVENT's lines.
std::string WithRepeatAndAlarm(const std::string& text, const NewEvent& event,
                               std::string& problem) {
    if (event.repeat.choice == RepeatChoice::None && !event.alarm.on) {
        return text;
    }
    RepeatRule repeat = event.repeat;
    if (event.repeatUntil) {
        repeat.until = UntilValue(*event.repeatUntil, event.allDay, event.zone);
        if (repeat.until.empty()) {
            problem = "the repeat's last day has no time in the zone";
            return {};
        }
    }
    const ItemText item = ReadItemText(text);
    const ItemComponent* vevent = nullptr;
    // The children may also hold a VTIMEZONE, so the event is picked by name. The last VEVENT
    // would win, but MakeEvent adds just one.
    for (const ItemComponent& child : item.root.children) {
        vevent = child.name == "VEVENT" ? &child : vevent;
    }
    if (!item.problem.empty() || vevent == nullptr) {
        problem = "the new item does not read back";
        return {};
    }
    const auto first = item.lines.begin() + std::ptrdiff_t(vevent->begin);
    // end is the index of the component's last line, so the range goes one past it: begin 20 and
    // end 30 give 11 lines.
    const auto last = item.lines.begin() + std::ptrdiff_t(vevent->end + 1);
    EventLines lines(std::vector<ContentLine>(first, last), item.lineBreak);
    EditOutcome outcome;
    ApplyRepeat(lines, repeat, false, outcome);
    if (event.alarm.on) {
        ApplyAlarm(lines, event.alarm, outcome);
    }
    // Both steps report into the same outcome, so this check covers the alarm as well as the
    // repeat.
    if (!outcome.verdict.ok()) {
        problem = "the repeat is not whole";
        return {};
    }
    // Lines outside the VEVENT are kept as read: first those before it, then the edited event,
    // then those after it.
    std::vector<ContentLine> all(item.lines.begin(), first);
    all.insert(all.end(), lines.lines().begin(), lines.lines().end());
    all.insert(all.end(), last, item.lines.end());
    return JoinLines(all);
}

// A failed result keeps the UID but has neither text nor fileName.
NewEventItem Problem(std::string uid, const char* problem) {
    NewEventItem item;
    item.uid = std::move(uid);
    item.problem = problem;
    return item;
}

} // namespace

std::string RandomUuid() {
    unsigned char bytes[16];
    // Anything but all 16 bytes, an error's -1 included, gives an empty string rather than a
    // partly random UUID.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return {};
    }
    // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B, so the third group
    // starts with "4".
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    // Sets the top two bits to binary 10: 0xFF becomes 0xBF, so the fourth group starts with 8, 9,
    // a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// An empty name is not a zone here, although NewEvent takes it for UTC. The form is checked first,
// so libical is not asked to look up a path.
bool IsSystemZone(const std::string& name) {
    return IsZoneName(name) && icaltimezone_get_builtin_timezone(name.c_str()) != nullptr;
}

NewEventItem BuildNewEventItem(const NewEvent& event) {
    std::string uid = event.uid.empty() ? RandomUuid() : event.uid;
    if (uid.empty()) {
        return Problem(uid, "no random numbers for the UID");
    }
    if (!IsPlainUid(uid)) {
        return Problem(uid, "the UID does not make a file name");
    }
    // An all-day end is the day after the last, so a single day runs from 1 May to 2 May and equal
    // dates would cover no day. A timed event may have no length.
    if (event.allDay ? event.end <= event.start : event.end < event.start) {
        return Problem(uid, "the event ends before it starts");
    }
    Component calendar(icalcomponent_vanew(
        ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
        icalproperty_new_prodid(("-//Tavrene//Tavrene " + event.productVersion + "//JA").c_str()),
        static_cast<void*>(nullptr)));
    if (calendar == nullptr) {
        return Problem(uid, "out of memory");
    }
    // The same condition as in WithZone: a VTIMEZONE goes in exactly when the times carry a TZID,
    // so the two must change together.
    if (!event.allDay && !IsUtcName(event.zone)) {
        icalcomponent* zone = IsZoneName(event.zone) ? PlainZoneComponent(event.zone) : nullptr;
        if (zone == nullptr) {
            return Problem(uid, "the time zone is not in the system's zone database");
        }
        icalcomponent_add_component(calendar.get(), zone);
    }
    icalcomponent* vevent = MakeEvent(event, uid);
    if (vevent == nullptr) {
        return Problem(uid, "out of memory");
    }
    icalcomponent_add_component(calendar.get(), vevent);
    // The _r form returns a buffer the caller has to free. WithRepeatAndAlarm works on a
    // std::string copy of it, so it can go right after that call.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (text == nullptr) {
        return Problem(uid, "out of memory");
    }
    std::string problem;
    std::string whole = WithRepeatAndAlarm(text, event, problem);
    icalmemory_free_buffer(text);
    if (!problem.empty()) {
        return Problem(uid, problem.c_str());
    }
    NewEventItem item;
    item.text = std::move(whole);
    // Built before uid is moved from on the next line.
    item.fileName = uid + ".ics";
    item.uid = std::move(uid);
    return item;
}

} // namespace tavrene
