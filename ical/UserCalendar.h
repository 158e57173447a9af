#pragma once
// A user's calendar as read from disk: its name, colour, counts, and its events for expansion.
//
// Reading uses libical only, no Qt, and no state of ours that changes, so it may run on any
// thread, several calendars at once. libical 3.0 guards its own shared state (the built-in zone
// table and each zone's expanded changes) with mutexes and keeps its scratch buffers and error
// number per thread. The caller must ensure that while reading or expanding runs, nobody calls
// icaltimezone_free_builtin_timezones, icaltimezone_set_tzid_prefix,
// icaltimezone_set_zone_directory or icalerror_set_errors_are_fatal, and that TZ is not changed
// (local times come from localtime_r).

#include "ical/CalendarLocation.h"
#include "ical/ZoneSet.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrene {

struct EventStore;

struct UserCalendar {
    std::string path;
    std::string name;        // displayname file, X-WR-CALNAME or NAME, else the file's name
    std::uint32_t color = 0; // 0xRRGGBB: color file, COLOR or X-APPLE-CALENDAR-COLOR, else palette
    int eventCount = 0;      // events shown, each recurring one once
    int unreadableFiles = 0; // files skipped whole: unopenable, not a file, too large, no
                             // calendar, components nested too deeply (kMaxComponentNesting)
    int skippedEvents = 0;   // VEVENTs skipped in files otherwise read: no usable DTSTART
    std::shared_ptr<const EventStore> events; // never null after ReadUserCalendar
};

struct ReadOptions {
    WindowsZoneMap windowsZones;  // may be empty: Windows zone names are then unknown
    std::size_t maxFileBytes = 0; // 0: kMaxCalendarFileBytes
    // Set by another thread to stop a read between two files (the calendar is then partial);
    // may be null.
    const std::atomic<bool>* cancel = nullptr;
    // When set, only the events with a shown alarm that may fire at or after this instant (UTC
    // seconds) are kept: what the reminder service needs of a calendar. The counts are the
    // calendar's all the same.
    std::optional<std::int64_t> alarmsFromUtc;
};

// Reads every file of the location, or those before cancel was set. position is the
// calendar's place in the user's list, for its palette colour.
UserCalendar ReadUserCalendar(const CalendarLocation& location, std::size_t position,
                              const ReadOptions& options);

// The calendar with its events copied, sharing the zones: made on the thread that keeps it,
// the copy lies in that thread's memory, and the reading's memory, which then holds nothing,
// is given back whole (what is left of a large read is otherwise spread over all of it).
UserCalendar CopiedCalendar(const UserCalendar& calendar);

// The summaries (UTF-8, as written) of the calendar's events whose expansion stopped at a limit
// (ExpansionLimits) in a span asked for so far, in reading order.
std::vector<std::string> LimitedEventSummaries(const UserCalendar& calendar);

// Reads one calendar from iCalendar text, as if from a file named name (for tests and fuzzing).
UserCalendar ReadUserCalendarText(const std::string& text, const std::string& name,
                                  const ReadOptions& options);

} // namespace tavrene
