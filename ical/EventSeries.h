#pragma once
// One event as read from a calendar: a VEVENT with its recurrence and the instances that
// override it, in libical's value types. The zones point into the calendar's ZoneSet, which
// outlives the series. Internal to ical/.

#include "ical/StoredRule.h"

#include <libical/ical.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

// How a time is placed: on a date (all-day), as written wherever one is (floating), or at one
// instant (UTC or a zone).
enum class TimeKind : std::uint8_t { Date, Floating, Zoned };

// A length as iCalendar counts it: nominal days first (a day across a DST change is 23 or 25
// hours), then exact seconds.
struct EventLength {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
};

// A VALARM that is shown (ACTION DISPLAY or AUDIO): when it fires for an instance.
struct EventAlarm {
    int ordinal = 0; // its place among the VALARMs of its component
    bool absolute = false;
    std::int64_t absoluteUtc = 0; // an absolute trigger's instant
    bool relatedEnd = false;      // relative to the instance's end instead of its start
    EventLength offset;           // signed (both parts): negative fires before
    int repeat = 0;               // further firings after the first
    std::int64_t repeatSeconds = 0;
};

struct EventInstance {
    icaltimetype start{}; // wall-clock in its zone (zone set when Zoned)
    TimeKind kind = TimeKind::Floating;
    EventLength length;
    std::string summary;
    std::string location;
    std::vector<EventAlarm> alarms;
};

struct EventOverride {
    std::int64_t recurrenceKey = 0; // InstanceKey of the instance it replaces
    bool cancelled = false;
    bool thisAndFuture = false; // RANGE=THISANDFUTURE: the later instances change alike
    EventInstance instance;
};

// Where a rule with COUNT stands at one of its instances: the instance's start on the series's
// axis and wall-clock, and how many instances came before it.
struct CountMark {
    std::int64_t axis = 0;
    std::int64_t wall = 0;
    int before = 0;
};

struct EventSeries {
    std::string uid;
    bool hasMaster = false; // false: overrides whose series is not in the calendar
    bool cancelled = false; // the whole series
    // A master or override of the UID came from another file as well (a copy, or an override
    // kept apart from its series): no one item holds the whole event.
    bool spread = false;
    // Index into EventStore::files of the file its master came from (without a master: its
    // first override's). Beside the flags, where the padding before master costs nothing.
    std::uint32_t file = 0;
    EventInstance master;
    std::vector<StoredRule> rules;
    std::vector<EventInstance>
        rdates; // each with its own start and the master's length or a period's
    std::vector<std::int64_t> exdateKeys;
    std::vector<std::int64_t> exdateDays; // EXDATE;VALUE=DATE on a timed series: that whole day
    std::vector<EventOverride> overrides;
    // Where the rules' last instance ends on the series's axis, found once when read so that a
    // span after a series with COUNT costs nothing; INT64_MAX when the rules never end.
    std::int64_t rulesEnd = INT64_MAX;
    // For each rule (by index; empty without COUNT or for a sub-daily one), a mark every
    // kCountMarkSpacing instances, found on the same walk: a span resumes a COUNT rule at the
    // last mark before it instead of walking from DTSTART.
    std::vector<std::vector<CountMark>> countMarks;
};

inline constexpr int kCountMarkSpacing = 256;

// How many events the series counts for in a calendar's count: one for a master that is not
// cancelled, each override that is not for one without (none for an emptied series).
int CountedEvents(const EventSeries& series);

// Seconds on the axis the series is compared on: UTC for Zoned, wall-clock for Floating and
// Date. A floating or date value on a zoned series is read in the series's zone.
std::int64_t InstanceKey(const icaltimetype& time, const EventInstance& master);

// UTC seconds of a wall-clock time in a zone (UTC when zone is null); a time the zone skips
// lies the gap's length later.
std::int64_t ZonedSeconds(icaltimetype time, const icaltimezone* zone);

// Wall-clock seconds since 1970-01-01 of the date and time as written.
std::int64_t WallSeconds(const icaltimetype& time);

// The time of wall-clock seconds, a date when asDate.
icaltimetype TimeOfWallSeconds(std::int64_t seconds, bool asDate);

} // namespace tavrene
