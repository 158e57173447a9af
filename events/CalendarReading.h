#pragma once
// Reading the user's calendars from their paths, for the window and the command line alike:
// each path a .ics file, a vdir folder, a folder of .ics files or a root of such folders.

#include "ical/PageEvents.h"
#include "ical/UserCalendar.h"
#include "settings/AppSettings.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavrene {

// The IANA zone Qt's table gives a Windows zone name; empty when it knows none.
std::string WindowsZoneToIana(const std::string& windowsName);

// The calendars at one path, their palette colours counted from firstPosition; empty when
// nothing is there or it cannot be listed. Once cancel is set, the read stops after the file
// it is reading.
std::vector<UserCalendar> ReadCalendarsAt(const std::string& path, std::size_t firstPosition,
                                          const std::atomic<bool>* cancel = nullptr);

// All calendars at the paths; false with the first path where there are none.
bool ReadCalendarPaths(const QStringList& paths, std::vector<UserCalendar>& calendars,
                       QString& missingPath);

// One configured source as read.
struct SourceState {
    CalendarSource source;
    std::vector<UserCalendar> calendars; // empty: the path is missing or holds none
    std::size_t alreadyRead = 0;         // calendars and files left to an earlier entry
};

// The calendars of one entry of the list, their palette colours counted from firstPosition,
// with the user's name and colour for it; what seen holds (real paths read by earlier
// entries) is left out, and what this reads is added to it. alarmsFromUtc: see ReadOptions.
SourceState ReadSource(const CalendarSource& source, std::size_t firstPosition,
                       std::set<std::string>& seen, const std::atomic<bool>* cancel = nullptr,
                       std::optional<std::int64_t> alarmsFromUtc = {});

// Everything the window knows of the user's calendars after one complete read.
struct CalendarsState {
    std::vector<SourceState> sources;            // in the user's order
    std::shared_ptr<const ShownCalendars> shown; // the calendars of the shown sources; null: none
    QStringList watchPaths;                      // what to watch for changes
};

// The same state with every calendar's events copied (CopiedCalendar) by the calling thread.
CalendarsState CopiedState(const CalendarsState& state);

// The state read with other shown flags for the same paths in the same order; nothing when
// the paths differ and the sources must be read.
std::optional<CalendarsState> WithShownFlags(const CalendarsState& state,
                                             const std::vector<CalendarSource>& sources);

// Reads every source, each file once: the first entry that reaches it keeps it. Stops early, with a
// partial state, once cancel is set: between two files of a calendar. alarmsFromUtc: only the
// events that may still bring an alarm (see ReadOptions).
CalendarsState ReadCalendarSources(const std::vector<CalendarSource>& sources,
                                   const std::atomic<bool>* cancel = nullptr,
                                   std::optional<std::int64_t> alarmsFromUtc = {});

} // namespace tavrene
